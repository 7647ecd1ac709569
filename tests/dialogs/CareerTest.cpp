// The bot plays the career through the game binary on a fresh profile: the title, the map, each
// level's gates dialog, the play and its result screen, level after level, with nothing stuck.
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

TEST(Career, TheBotPlaysLevelAfterLevelFromAFreshProfile)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zestrel-career-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string log = (dir / "log.txt").string();
    const std::string data = (dir / "data").string();
    const std::string run = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --autoplay --seed 5 --run-for 600 --data-dir " +
                            data + " > " + log + " 2>&1";
    ASSERT_EQ(std::system(run.c_str()), 0) << run;

    // One line per result the bot moved on from; a win moves to the next level, a loss replays it.
    const std::string text = readFile(log);
    const std::regex line("autoplay: level (\\d+) (won|lost) with (\\d+) points");
    std::vector<int> levels;
    int expected = 1;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), line); it != std::sregex_iterator(); ++it) {
        const int level = std::stoi((*it)[1]);
        EXPECT_EQ(level, expected) << "results out of order";
        expected = (*it)[2] == "won" ? level + 1 : level;
        levels.push_back(level);
    }
    ASSERT_GE(levels.size(), 5u) << "ten minutes of game time hold at least five plays";

    const std::string profileFile = (dir / "profile.json").string();
    const std::string show = std::string(ZESTREL_BINARY) + " profile --data-dir " + data + " > " + profileFile;
    ASSERT_EQ(std::system(show.c_str()), 0);
    const std::string profile = readFile(profileFile);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(profile, m, std::regex("\"sHistoryLevel\": (\\d+)")));
    // Every win unlocked the next level; a win on show when the run ended has unlocked one more.
    EXPECT_GE(std::stoi(m[1]), expected);
    EXPECT_LE(std::stoi(m[1]), expected + 1);
    ASSERT_TRUE(std::regex_search(profile, m, std::regex("\"sGoldCount\": (\\d+)")));
    EXPECT_GT(std::stoi(m[1]), 0) << "the levels' gold was paid";
    fs::remove_all(dir);
}
