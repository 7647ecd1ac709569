/*
 * Drives Board and PlayClock directly, without a scene. Board tests parse text rows into cells,
 * load them, call one rule, and then compare both the cells and what the listener was told.
 * PlayClock tests feed it a sequence of times or offers and check its answer after each step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Board/Board.h"
#include "Scene/PlayClock.h"
#include "Tools/BoardEventRecorder.h"
#include "Tools/BoardText.h"
#include "engine/base/Random.h"

// The board's rules on their own, with no scene, no sprites and no actions.
namespace {

using Rows = std::vector<std::string>;

// The top row comes first, so row r is at index 8 - r.
const Rows kNoMove = {
    "1 2 3 1 2 3 1 2", "4 5 6 4 5 6 4 5", "2 3 1 2 3 1 2 3", "5 6 4 5 6 4 5 6", "3 1 2 3 1 2 3 1",
    "6 4 5 6 4 5 6 4", "1 2 3 1 2 3 1 2", "4 5 6 4 5 6 4 5", "2 3 1 2 3 1 2 3",
};

class BoardRulesTest : public ::testing::Test {
protected:
    void SetUp() override { board.setListener(&recorder); }
    void TearDown() override { ze::Random::setSource(nullptr); }

    void load(const Rows& rows)
    {
        std::vector<BoardCell> cells;
        std::string error;
        ASSERT_TRUE(BoardText::parse(rows, 8, 9, cells, error)) << error;
        BoardText::load(board, cells);
    }

    Board board{8, 9};
    BoardEventRecorder recorder;
};

TEST_F(BoardRulesTest, ARemovedRowKeepsItsMarksUntilTheyAreCleared)
{
    Rows rows = kNoMove;
    // The rest of the row is chosen to form no other run, so the three sevens are all that check()
    // can remove.
    rows[4] = "3 7 7 7 2 3 2 1";  // row 4: three 7s
    load(rows);
    EXPECT_TRUE(board.check());
    for (int col = 1; col <= 3; ++col) {
        EXPECT_EQ(board.at(col, 4)->kind, EMPTY);
        EXPECT_TRUE(board.at(col, 4)->marked) << "the marks are for whoever shows the removal to clear";
    }
    // marked() leaves out emptied cells even though their flags are still set, which is why the
    // second check() below finds nothing.
    EXPECT_TRUE(board.marked().empty());
    std::vector<std::string> types;
    for (const BoardEvent& e : recorder.events())
        types.emplace_back(e.type);
    // The score is reported before the removal starts, then one burst follows for each of the
    // three fruits.
    EXPECT_EQ(types, (std::vector<std::string>{"score", "removal", "burst", "burst", "burst"}));
    EXPECT_FALSE(board.check()) << "marked cells are empty now: nothing more to remove";
}

TEST_F(BoardRulesTest, SettlingAColumnMovesItsFruitsDownAndAsksForNewKindsBottomFirst)
{
    Rows rows = kNoMove;
    rows[8 - 2] = "1 2 0 1 2 3 1 2";  // (2, 2) and (2, 5) empty
    rows[8 - 5] = "5 6 0 5 6 4 5 6";
    load(rows);
    // This fruit has one gap below it, so its mark must turn up at row 2.
    board.at(2, 3)->marked = true;  // a mark travels with its fruit
    std::vector<std::pair<int, int>> asked;
    // The index counts new fruits within the column from the bottom: 0 lands in row 7 and 1 in row
    // 8.
    board.setKindSource([&](int col, int index) {
        asked.emplace_back(col, index);
        return 7;
    });
    std::vector<CellFall> falls;
    EXPECT_EQ(board.settleColumn(2, falls), 2);
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>{{2, 0}, {2, 1}}));
    // Rows 0 and 1 stay put. The old fruits fall 3 to 2, 4 to 3, 6 to 4, 7 to 5 and 8 to 6, which
    // makes five falls; two fresh ones fill rows 7 and 8, the first starting at row 9, just above
    // the board.
    ASSERT_EQ(falls.size(), 7u);
    EXPECT_EQ(falls[0].fromRow, 3);
    EXPECT_EQ(falls[0].toRow, 2);
    EXPECT_EQ(falls[2].fromRow, 6);
    EXPECT_EQ(falls[2].toRow, 4);
    EXPECT_TRUE(falls[5].fresh);
    EXPECT_EQ(falls[5].fromRow, 9);
    EXPECT_EQ(falls[6].toRow, 8);
    EXPECT_TRUE(board.at(2, 2)->marked);
    EXPECT_EQ(board.at(2, 7)->kind, 7);
    EXPECT_EQ(board.at(2, 8)->kind, 7);
    EXPECT_FALSE(board.at(2, 8)->marked);
    // A full column has nothing to settle and reports 0 new fruits.
    EXPECT_EQ(board.settleColumn(2, falls), 0);
    EXPECT_EQ(board.settleColumn(8, falls), 0) << "off the board";
}

TEST_F(BoardRulesTest, AReshuffleRemovesEveryFruitInOneRunToldAsSuch)
{
    // Keeps only the end of each removal, because the test is about how many runs there are and
    // how they are flagged.
    struct Finishes : BoardListener {
        void scored(int, int, int, int) override {}
        void comboTileMade(int, int, int, int) override {}
        void comboFired(int, int, int, int) override {}
        void removalStarted(int) override {}
        void cellRemoved(int, int, int) override {}
        void removalFinished(int count, bool reshuffle) override { runs.emplace_back(count, reshuffle); }
        std::vector<std::pair<int, bool>> runs;
    } finishes;
    load(kNoMove);
    board.setListener(&finishes);
    EXPECT_FALSE(board.hasMove());
    EXPECT_TRUE(board.reshuffle());
    // All 8 x 9 = 72 cells must go in a single run flagged as a reshuffle; several smaller runs
    // would fail here.
    EXPECT_EQ(finishes.runs, (std::vector<std::pair<int, bool>>{{72, true}}));
    EXPECT_FALSE(board.isReshuffling()) << "the next removal counts again";
    for (const BoardCell& cell : board.cells())
        EXPECT_EQ(cell.kind, EMPTY);
}

TEST(PlayClockTest, OffersAreMadeInTurnEachAfterTheOneBeforeWasTaken)
{
    PlayClock clock;
    struct Step {
        const char* what;
        int taken;  // the offer taken before asking, or -1
        // The offer expected from offerDue(), or -1 when none may be made.
        int due;
    };
    const Step steps[] = {{"first", -1, 0}, {"first still open", -1, -1}, {"first taken", 0, 1},
                          {"second still open", -1, -1}, {"second taken", 1, 2}, {"third taken", 2, -1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // Adding time under an offer's number marks that offer as taken, which lets the next one
        // fall due.
        if (step.taken >= 0)
            clock.addTime(10, step.taken);
        const int due = clock.offerDue();
        EXPECT_EQ(due, step.due);
        // Opening the offer makes offerDue() answer -1 until it is taken, as the "still open"
        // steps check.
        if (due >= 0)
            clock.openOffer(due);
    }
    // Added time is subtracted from elapsed with no floor at zero: three offers of 10 take it from
    // 0 to -30.
    EXPECT_EQ(clock.elapsed, -30) << "each offer taken gave its seconds";
    // With -1 the time counts without belonging to any offer.
    clock.addTime(5, -1);
    EXPECT_EQ(clock.elapsed, -35);
    EXPECT_EQ(clock.offer(3), TimeOffer::NotMade) << "no fourth offer";
}

TEST(PlayClockTest, TheCountdownTicksOutsideAwardTimeOnlyAndStopsWhenTimeIsAdded)
{
    PlayClock clock;
    // Twelve is too early for the countdown and 9 starts it; going back up to 15, as after added
    // time, must stop it.
    clock.updateCountdown(12);
    EXPECT_FALSE(clock.isCountdownPlaying());
    clock.updateCountdown(9);
    EXPECT_TRUE(clock.isCountdownPlaying());
    clock.updateCountdown(15);
    EXPECT_FALSE(clock.isCountdownPlaying());
    // Five would start the countdown in normal play, so its silence here comes from award time
    // alone.
    clock.setAward(AwardTime::FiringCombos);
    clock.updateCountdown(5);
    EXPECT_FALSE(clock.isCountdownPlaying());
    EXPECT_TRUE(clock.inAwardTime());
}

}  // namespace
