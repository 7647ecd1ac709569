#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

}  // namespace

// A bot-played challenge on a profile past the challenge tutorial: the boss enters, the sister
// strikes it after removals and the play runs to the end of the clock.
TEST(BossScenario, ABotPlayedChallengeFightsTheBossToTheEnd)
{
    const fs::path dir = fs::temp_directory_path() / ("zestrel-boss-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string data = (dir / "data").string();
    const std::string binary = ZESTREL_BINARY;
    ASSERT_EQ(std::system((binary + " profile --data-dir " + data + " --set bIsFirstPlayer_challengeGame=2 > /dev/null").c_str()), 0);
    const std::string command = binary + " --headless --host-gift-rates off --play challenge=0 --autoplay --seed 4 --run-for 120 --data-dir " + data +
                                " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dir / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    // The bot moves on from the result screen to the next challenge: look at the first play.
    const std::string whole = text.str();
    const std::string log = whole.substr(0, whole.find("-----------createGameOver------------") + 40);

    EXPECT_EQ(count(log, "initDialog = "), 1u) << "only the entrance panel";
    EXPECT_NE(log.find("initDialog = 4"), std::string::npos);
    EXPECT_GT(count(log, "girlsHitBoss = "), 5u) << "removals are reported";
    EXPECT_GT(count(log, " struck, "), 5u) << "the sister strikes the boss";
    EXPECT_EQ(log.find("newGuide"), std::string::npos) << "no guide after the tutorial";
    EXPECT_NE(log.find("-----------createGameOver------------"), std::string::npos);
    fs::remove_all(dir);
}
