#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/TreeLabels.h"
#include "Tools/AutoPlayer.h"

namespace {

// A 5 x 4 grid from rows written top first ('.' is an empty cell), with optional combo kinds.
struct Grid {
    std::vector<int> kinds;
    std::vector<int> combos;
    static constexpr int cols = 5;
    static constexpr int rows = 4;

    explicit Grid(const std::vector<std::string>& topFirst)
    {
        kinds.assign(cols * rows, 0);
        combos.assign(cols * rows, 0);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const char ch = topFirst[static_cast<size_t>(rows - 1 - r)][static_cast<size_t>(c)];
                kinds[static_cast<size_t>(r * cols + c)] = ch == '.' ? 0 : ch - '0';
            }
    }
    AutoMove best(const std::vector<int>& goals = {}) const { return AutoPlayer::bestMove(kinds, combos, cols, rows, goals); }
};

}  // namespace

TEST(AutoPlayerChoice, FindsNothingOnABoardWithoutMoves)
{
    EXPECT_EQ(Grid({"12312", "31231", "23123", "12312"}).best().col, -1);
}

TEST(AutoPlayerChoice, PrefersTheLargerGroup)
{
    // Several swaps match three; moving (2, 1) up lines five 5s up in row 2.
    const AutoMove move = Grid({"12312", "55255", "31543", "44144"}).best();
    EXPECT_EQ(move.col, 2);
    EXPECT_EQ(move.row, 1);
    EXPECT_EQ(move.dr, 1);
}

TEST(AutoPlayerChoice, PrefersGoalFruitsAndFiresComboTiles)
{
    // Two moves of three: (2, 0) up lines up the 6s of row 0, (2, 2) up the 7s of row 3.
    Grid grid({"12377", "31731", "23623", "66312"});
    struct Case {
        std::vector<int> goals;
        int row;
    };
    for (const Case& c : {Case{{6}, 0}, Case{{7}, 2}, Case{{}, 0}}) {
        SCOPED_TRACE(c.row);
        const AutoMove move = grid.best(c.goals);
        EXPECT_EQ(move.col, 2);
        EXPECT_EQ(move.row, c.row);
        EXPECT_EQ(move.dr, 1);
    }
    grid.combos[static_cast<size_t>(3 * Grid::cols + 1)] = 1;  // (1, 3) clears its row
    const AutoMove fire = grid.best();
    EXPECT_EQ(fire.col, 1);
    EXPECT_EQ(fire.row, 3);
    EXPECT_EQ(fire.dc + fire.dr, 0) << "a tap fires the combo tile";
}

// The game binary run headless with the bot for some seconds, with a fresh profile: the log and
// the tree dump at the end.
struct BotRun {
    std::string log, tree;
};

BotRun runBot(const std::string& options, int seconds)
{
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("zestrel-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string tree = (dir / "tree.json").string();
    const std::string log = (dir / "log.txt").string();
    const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --autoplay --seed 3 " + options +
                                " --run-for " + std::to_string(seconds) + " --data-dir " + (dir / "data").string() +
                                " --dump-tree " + tree + " > " + log + " 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    BotRun run{readFile(log), readFile(tree)};
    fs::remove_all(dir);
    return run;
}

// The points of the result the bot logged moving on from it ("autoplay: level 5 won with N
// points"), or -1 when it logged none.
int movedOnWith(const std::string& log, const std::string& play)
{
    for (const char* outcome : {" won with ", " lost with "}) {
        const size_t at = log.find("autoplay: " + play + outcome);
        if (at != std::string::npos)
            return std::atoi(log.c_str() + at + play.size() + 10 + std::strlen(outcome));
    }
    return -1;
}

// The bot plays a whole level through the game binary and the play ends by the clock; the bot
// then moves on from the result screen, or the play is still on show with its clock at 0.
TEST(AutoPlayerRun, PlaysLevelFiveToTheEndOfTheClock)
{
    const BotRun run = runBot("--play level=5", 90);
    EXPECT_NE(run.log.find("-----------createGameOver------------"), std::string::npos);
    const int points = movedOnWith(run.log, "level 5");
    if (points < 0) {
        EXPECT_EQ(labelIn(run.tree, "timerlabel"), "0");
        EXPECT_GT(std::atoi(labelIn(run.tree, "scorelabel").c_str()), 0);
    } else {
        EXPECT_GT(points, 0);
    }
}

// A new player's first play is level 1 with its lessons: the bot takes each lesson's touch, so
// the clock starts and the play goes on.
TEST(AutoPlayerRun, FollowsTheFirstLevelsLessons)
{
    const BotRun run = runBot("--play level=1", 25);
    EXPECT_NE(run.log.find("newGuide5"), std::string::npos);
    const int clock = std::atoi(labelIn(run.tree, "timerlabel").c_str());
    EXPECT_LT(clock, 60);
    EXPECT_GT(clock, 0);
    EXPECT_GT(std::atoi(labelIn(run.tree, "scorelabel").c_str()), 0);
}

// Every kind of play runs to its end with the bot: levels with lessons, a spread of the designed
// levels (their layouts, blockers and goals) and every challenge type.
class AutoPlayerSoak : public ::testing::TestWithParam<const char*> {};

TEST_P(AutoPlayerSoak, PlaysToTheEnd)
{
    const BotRun run = runBot(std::string("--play ") + GetParam(), 110);
    EXPECT_NE(run.log.find("-----------createGameOver------------"), std::string::npos) << GetParam();
    std::string play = GetParam();
    play[play.find('=')] = ' ';
    EXPECT_TRUE(movedOnWith(run.log, play) >= 0 || labelIn(run.tree, "timerlabel") == "0") << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Plays, AutoPlayerSoak,
                         ::testing::Values("level=1", "level=2", "level=3", "level=4", "level=12", "level=27", "level=43",
                                           "level=58", "level=74", "level=89", "level=105", "level=120", "level=136",
                                           "level=151", "level=160", "challenge=0", "challenge=1", "challenge=2",
                                           "challenge=3", "challenge=4", "challenge=5", "challenge=6", "challenge=7"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name[name.find('=')] = '_';
                             return name;
                         });
