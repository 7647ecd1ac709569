/*
 * Checks the search for a possible move and what a settled board does with the answer. The search
 * looks for two equal fruits, adjacent or one cell apart, and a third that completes them.
 * allMovedDone then takes one of three ways: it removes a match, unlocks a board that has a move,
 * or clears the whole board for a reshuffle.
 */
#include "BoardFixture.h"

namespace {

// The order within hint matters, as the lists are compared element by element. The candidate need
// not be the fruit that moves: for sevens at (1,7), (3,7) and (4,7) it is (4,7), but the swap that
// makes three moves (1,7) into column 2.
struct HintCase {
    const char* name;
    std::vector<Cell> sevens;
    std::vector<std::tuple<int, int, char>> combos;
    bool hasMove;
    std::vector<Cell> hint;  // the cell, its partner, the candidate
};

class MoveSearch : public BoardFixture, public ::testing::WithParamInterface<HintCase> {};

TEST_P(MoveSearch, FindsTheFirstMoveInScanOrder)
{
    const HintCase& c = GetParam();
    load(withSevens(c.sevens, c.combos));
    EXPECT_EQ(box->haveMoreToMove(), c.hasMove);
    EXPECT_TRUE(box->hintTiles.empty());  // only the hint search fills the list
    EXPECT_EQ(box->findHintTiles(), c.hasMove);
    std::vector<Cell> hint;
    for (const auto& t : box->hintTiles)
        hint.push_back({t->x, t->y});
    EXPECT_EQ(hint, c.hint);
    // Searching must draw no random fraction, or asking for a hint would change the later refills.
    EXPECT_EQ(randomsUsed(), 0u);
}

// In the last case the search returns true with an empty list, so a true result alone does not
// mean there are three tiles to show. In the edge case each pair lacks a third seven within one
// swap of the cell that would extend it.
INSTANTIATE_TEST_SUITE_P(
    Board, MoveSearch,
    ::testing::Values(
        HintCase{"NoMove", {}, {}, false, {}},
        HintCase{"VerticalPairFromAbove", {{3, 3}, {3, 4}, {3, 6}}, {}, true, {{3, 4}, {3, 3}, {3, 6}}},
        HintCase{"VerticalPairFromTheSideBelow", {{3, 3}, {3, 4}, {2, 2}}, {}, true, {{3, 4}, {3, 3}, {2, 2}}},
        // A pair with its third two below is seen first as a gap from the lower fruit of the pair.
        HintCase{"VerticalPairFromBelowIsSeenAsAGap", {{3, 3}, {3, 4}, {3, 1}}, {}, true, {{3, 3}, {3, 1}, {3, 4}}},
        HintCase{"VerticalGapFromTheSide", {{5, 2}, {5, 4}, {4, 3}}, {}, true, {{5, 4}, {5, 2}, {4, 3}}},
        HintCase{"VerticalGapFromAbove", {{5, 2}, {5, 4}, {5, 5}}, {}, true, {{5, 4}, {5, 2}, {5, 5}}},
        HintCase{"HorizontalPairFromTheRight", {{2, 6}, {3, 6}, {5, 6}}, {}, true, {{2, 6}, {3, 6}, {5, 6}}},
        HintCase{"HorizontalPairFromTheLeftBelow", {{2, 6}, {3, 6}, {1, 5}}, {}, true, {{2, 6}, {3, 6}, {1, 5}}},
        HintCase{"HorizontalGapOnly", {{1, 1}, {3, 1}, {2, 2}}, {}, true, {{1, 1}, {3, 1}, {2, 2}}},
        HintCase{"HorizontalGapFromTheFarRight", {{1, 7}, {3, 7}, {4, 7}}, {}, true, {{1, 7}, {3, 7}, {4, 7}}},
        HintCase{"PairAtTheEdgeWithNothingToSwap", {{0, 0}, {1, 0}, {0, 8}, {0, 7}}, {}, false, {}},
        HintCase{"AComboCountsAsAMoveButGivesNoHint", {{6, 6}}, {{6, 6, 'a'}}, true, {}}),
    [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

TEST_F(BoardFixture, HintIsEmptiedWhenNoMoveIsLeft)
{
    load(withSevens({{3, 3}, {3, 4}, {3, 6}}));
    ASSERT_TRUE(box->findHintTiles());
    ASSERT_EQ(box->hintTiles.size(), 3u);
    load(boardWithoutMoves());
    EXPECT_FALSE(box->findHintTiles());
    // A search that finds nothing must not leave the previous board's three tiles behind.
    EXPECT_TRUE(box->hintTiles.empty());
}

TEST_F(BoardFixture, SettledBoardWithAMoveUnlocks)
{
    load(withSevens({{3, 3}, {3, 4}, {3, 6}}));
    box->allMovedDone();
    EXPECT_FALSE(box->getLock());
    EXPECT_FALSE(box->needRepair);
    EXPECT_TRUE(scene->events().empty());
}

TEST_F(BoardFixture, SettledBoardWithAMatchRemovesItAndStaysLocked)
{
    load(withSevens({{3, 3}, {3, 4}, {3, 5}}));
    box->allMovedDone();
    // The match is dealt with before the lock: the board stays closed because a refill is now due.
    EXPECT_TRUE(box->getLock());
    EXPECT_TRUE(box->needRepair);
    EXPECT_EQ(scores(), (std::vector<int>{54}));
}

TEST_F(BoardFixture, BoardWithoutMovesIsReshuffled)
{
    load(boardWithoutMoves());
    box->allMovedDone();
    // All 8 x 9 = 72 cells are emptied.
    EXPECT_EQ(emptyCells().size(), 72u);
    EXPECT_EQ(scene->eventsOfType("burst").size(), 72u);
    EXPECT_TRUE(scene->eventsOfType("updatePanel").empty());  // no goal handling
    EXPECT_TRUE(scene->eventsOfType("updateEnery").empty());  // no meters
    EXPECT_TRUE(scores().empty());
    EXPECT_TRUE(box->needRepair);
    EXPECT_FALSE(box->board().isReshuffling());
    EXPECT_TRUE(box->getLock());

    RecordingBoardScene::advance(0.3f);
    // One fraction for each of the 72 cells to refill. The marks must be gone first, hence the 0.3
    // s above.
    setRandom(std::vector<double>(72, 0.3));
    EXPECT_EQ(box->repair(), 9);
    EXPECT_TRUE(emptyCells().empty());
    EXPECT_TRUE(markedCells().empty());
    ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));
}

}  // namespace
