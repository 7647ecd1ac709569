/*
 * Checks the board's geometry, the helpers that look for runs, and the full scan built around
 * them. The small tests fix what a helper answers at edges, for pairs and for broken lines. The
 * table-driven test then places kind 7 in a chosen shape, runs one scan and compares the removed
 * cells, the score events, the combo tiles left behind and the number of random draws. Cells are
 * given as column, row, with row 0 at the bottom.
 */
#include <algorithm>
#include <tuple>

#include "BoardFixture.h"

namespace {

using Fixture = BoardFixture;

TEST_F(Fixture, GeometryAndNeighbours)
{
    struct Centre {
        int col, row;
        float x, y;
    };
    // Centres lie 65.25 apart in both directions, starting at (42.625, 115.625). Cell (3, 4) is
    // therefore at 42.625 + 195.75 = 238.375 and 115.625 + 261 = 376.625.
    for (const Centre& c : {Centre{0, 0, 42.625f, 115.625f}, Centre{7, 8, 499.375f, 637.625f}, Centre{3, 4, 238.375f, 376.625f}}) {
        const ze::Vec2 p = box->tileAt(c.col, c.row)->piexlPosition();
        EXPECT_FLOAT_EQ(p.x, c.x) << c.col << "," << c.row;
        EXPECT_FLOAT_EQ(p.y, c.y) << c.col << "," << c.row;
        EXPECT_EQ(BoxTile::colAt(p.x), c.col);
        EXPECT_EQ(BoxTile::rowAt(p.y), c.row);
    }

    const BoxTile* centre = box->tileAt(3, 4);
    struct Near {
        int col, row;
        bool near;
    };
    // Near means sharing a side: a diagonal cell, a cell two away and the tile itself do not
    // count.
    for (const Near& n : {Near{3, 5, true}, Near{3, 3, true}, Near{2, 4, true}, Near{4, 4, true}, Near{4, 5, false},
                          Near{3, 6, false}, Near{3, 4, false}})
        EXPECT_EQ(centre->nearTile(box->tileAt(n.col, n.row)), n.near) << n.col << "," << n.row;

    // Scans may look past the edge without checking bounds first. The column needs its own check:
    // (8, 0) would otherwise become index 8, which is the tile at (0, 1).
    for (const Cell& off : {Cell{-1, 0}, Cell{8, 0}, Cell{0, 9}, Cell{0, -1}}) {
        EXPECT_EQ(box->tileAt(off.first, off.second), nullptr);
        for (int kind = 0; kind <= 7; ++kind)
            EXPECT_FALSE(box->isValueEqual(off.first, off.second, kind));
    }
    EXPECT_EQ(box->tiles.size(), 72u);
    EXPECT_EQ(box->tileAt(5, 2), box->tiles[2 * 8 + 5].get());
}

TEST_F(Fixture, ExchangeSwapsContentsOnly)
{
    load(withSevens({{1, 1}}, {{1, 1, 'c'}}));
    BoxTile* a = box->tileAt(1, 1);
    BoxTile* b = box->tileAt(1, 2);
    // Only one of the two tiles is marked, so the test can tell that the mark travels with the
    // contents while x and y stay with the cell.
    a->isReadyRemove = true;
    ze::Sprite* spriteA = a->sprite;
    ze::Sprite* spriteB = b->sprite;
    const int kindB = b->value;
    a->exchange(b);
    EXPECT_EQ(a->x, 1);
    EXPECT_EQ(a->y, 1);
    EXPECT_EQ(b->y, 2);
    EXPECT_EQ(a->sprite, spriteB);
    EXPECT_EQ(b->sprite, spriteA);
    EXPECT_EQ(a->value, kindB);
    EXPECT_EQ(b->value, 7);
    EXPECT_EQ(b->comboType, COMBO_COLUMN);
    EXPECT_EQ(a->comboType, COMBO_NONE);
    EXPECT_TRUE(b->isReadyRemove);
    EXPECT_FALSE(a->isReadyRemove);
}

// The start cell is neither counted nor listed. From row 2 of a column covering rows 1 to 4 there
// is one cell below and two above, so the answer is 3.
TEST_F(Fixture, VerticalExtensionListsBelowThenAbove)
{
    load(withSevens({{2, 1}, {2, 2}, {2, 3}, {2, 4}, {5, 5}, {5, 6}}));
    Board& board = box->board();
    board.workList(3).clear();
    EXPECT_EQ(box->getOnlyVertNextSameCountByPos(2, 2, 3), 2 + 0 + 1);
    std::vector<Cell> got;
    // The list holds flat indices, row * cols + col, so the remainder gives the column and the
    // quotient the row.
    for (int index : board.workList(3))
        got.push_back({index % board.cols(), index / board.cols()});
    EXPECT_EQ(got, (std::vector<Cell>{{2, 1}, {2, 3}, {2, 4}}));

    board.workList(0).clear();
    EXPECT_EQ(box->getOnlyVertNextSameCountByPos(5, 5, 0), 0);  // a pair is no extension
    EXPECT_TRUE(board.workList(0).empty());
}

TEST_F(Fixture, RowRunTest)
{
    // Row 3 has a run of three and a separate pair; row 6 has a pair, a gap and a single tile,
    // which together must not pass for a run. The first, middle and last cell of the run all have
    // to answer true.
    load(withSevens({{0, 3}, {1, 3}, {2, 3}, {5, 3}, {6, 3}, {4, 6}, {5, 6}, {7, 6}}));
    struct Case {
        Cell cell;
        bool inRun;
    };
    for (const Case& c : {Case{{0, 3}, true}, Case{{1, 3}, true}, Case{{2, 3}, true}, Case{{5, 3}, false},
                          Case{{6, 3}, false}, Case{{4, 6}, false}, Case{{7, 6}, false}})
        EXPECT_EQ(box->checkTmpTileXByPos(c.cell.first, c.cell.second), c.inRun) << c.cell.first << "," << c.cell.second;
}

// One scan with its expected outcome. The random list must be exactly as long as the number of
// draws the scan makes, and result also stands for the repair request. A cell that turns into a
// combo tile belongs in comboTiles, not in removed, because it keeps a fruit.
struct ScanCase {
    const char* name;
    std::vector<Cell> sevens;
    std::vector<std::tuple<int, int, char>> combos;
    std::vector<double> random;
    bool result;
    std::set<Cell> removed;
    std::vector<std::pair<Cell, int>> scores;  // in call order
    std::vector<std::tuple<int, int, int>> comboTiles;  // col, row, combo kind afterwards
};

class ScanGroups : public BoardFixture, public ::testing::WithParamInterface<ScanCase> {};

TEST_P(ScanGroups, MarksScoresAndMakesCombos)
{
    const ScanCase& c = GetParam();
    load(withSevens(c.sevens, c.combos));
    setRandom(c.random);
    // Cells that were empty before the scan are taken out afterwards, so only what this scan
    // cleared is compared.
    const std::set<Cell> emptyBefore = emptyCells();
    EXPECT_EQ(box->check(), c.result);
    EXPECT_EQ(box->needRepair, c.result);

    std::set<Cell> removed = emptyCells();
    for (const Cell& e : emptyBefore)
        removed.erase(e);
    EXPECT_EQ(removed, c.removed);

    std::vector<std::pair<Cell, int>> scores;
    for (const BoardEvent& e : scene->eventsOfType("score"))
        scores.push_back({{e.col, e.row}, e.points});
    EXPECT_EQ(scores, c.scores);

    for (const auto& [col, row, combo] : c.comboTiles) {
        EXPECT_EQ(comboAt(col, row), combo) << col << "," << row;
        EXPECT_EQ(kindAt(col, row), 7) << col << "," << row;
    }
    // Catches a scan that draws when it should not: a plain run of three must use no random number
    // at all, since that would shift the later draws.
    EXPECT_EQ(randomsUsed(), c.random.size());
    // Every removed cell stays marked until its sprite has left.
    for (const Cell& r : removed)
        EXPECT_TRUE(box->tileAt(r.first, r.second)->isReadyRemove);
}

INSTANTIATE_TEST_SUITE_P(
    Board, ScanGroups,
    ::testing::Values(
        ScanCase{"RowOfThree", {{2, 4}, {3, 4}, {4, 4}}, {}, {}, true, {{2, 4}, {3, 4}, {4, 4}}, {{{3, 4}, 54}}, {}},
        ScanCase{"ColumnOfThreeFoundOnceFromItsFoot",
                 {{3, 2}, {3, 3}, {3, 4}}, {}, {}, true, {{3, 2}, {3, 3}, {3, 4}}, {{{3, 3}, 54}}, {}},
        ScanCase{"PairBesideTheFootOfAColumn",
                 {{3, 2}, {3, 3}, {3, 4}, {4, 2}}, {}, {}, true, {{3, 2}, {3, 3}, {3, 4}}, {{{3, 3}, 54}}, {}},
        ScanCase{"TShapeIsOneGroupOfFive",
                 {{2, 5}, {3, 5}, {4, 5}, {3, 4}, {3, 3}}, {}, {0.5}, true, {{2, 5}, {3, 5}, {3, 3}, {4, 5}},
                 {{{2, 5}, 215}, {{3, 4}, 380}}, {{3, 4, COMBO_CROSS}}},
        ScanCase{"RowOfFourMakesAColumnClearer",
                 {{1, 4}, {2, 4}, {3, 4}, {4, 4}}, {}, {0.0}, true, {{2, 4}, {3, 4}, {4, 4}},
                 {{{1, 4}, 108}, {{2, 4}, 80}}, {{1, 4, COMBO_COLUMN}}},
        ScanCase{"ColumnOfFourMakesARowClearerAtTheLastPlace",
                 {{5, 1}, {5, 2}, {5, 3}, {5, 4}}, {}, {0.99}, true, {{5, 1}, {5, 2}, {5, 3}},
                 {{{5, 1}, 80}, {{5, 4}, 108}}, {{5, 4, COMBO_ROW}}},
        ScanCase{"LastPlaceStartsJustAboveThreeQuarters",
                 {{1, 4}, {2, 4}, {3, 4}, {4, 4}}, {}, {0.7576}, true, {{1, 4}, {2, 4}, {3, 4}},
                 {{{1, 4}, 80}, {{4, 4}, 108}}, {{4, 4, COMBO_COLUMN}}},
        ScanCase{"ThirdPlaceJustBelowIt",
                 {{1, 4}, {2, 4}, {3, 4}, {4, 4}}, {}, {0.7575}, true, {{1, 4}, {2, 4}, {4, 4}},
                 {{{1, 4}, 80}, {{3, 4}, 108}}, {{3, 4, COMBO_COLUMN}}},
        ScanCase{"LOfThreeAndThreeMakesACross",
                 {{2, 6}, {3, 6}, {4, 6}, {2, 5}, {2, 4}}, {}, {0.0}, true, {{2, 5}, {2, 4}, {3, 6}, {4, 6}},
                 {{{2, 6}, 380}, {{2, 5}, 215}}, {{2, 6, COMBO_CROSS}}},
        ScanCase{"LineOfSixMakesAnArea",
                 {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3}}, {}, {0.5}, true,
                 {{1, 3}, {2, 3}, {4, 3}, {5, 3}, {6, 3}}, {{{1, 3}, 360}, {{3, 3}, 600}}, {{3, 3, COMBO_AREA}}},
        ScanCase{"TwoRowsJoinedByAColumnAreAbandonedFromEveryRow",
                 {{1, 2}, {2, 2}, {3, 2}, {1, 3}, {1, 4}, {2, 4}, {3, 4}}, {}, {}, false, {}, {}, {}},
        ScanCase{"MatchEndingOnAComboFiresItsRow",
                 {{2, 4}, {3, 4}, {4, 4}}, {{4, 4, 'r'}}, {}, true,
                 {{0, 4}, {1, 4}, {2, 4}, {3, 4}, {4, 4}, {5, 4}, {6, 4}, {7, 4}}, {{{3, 4}, 54}, {{4, 4}, 360}}, {}},
        ScanCase{"NoRunLeavesTheBoard", {{2, 4}, {3, 4}, {5, 4}}, {}, {}, false, {}, {}, {}}),
    [](const ::testing::TestParamInfo<ScanCase>& info) { return std::string(info.param.name); });

// A scan that finds nothing must not clear the flag, or a repair requested earlier would be lost.
TEST_F(Fixture, ScanWithoutMatchLeavesRepairRequestAlone)
{
    load(boardWithoutMoves());
    box->needRepair = true;
    EXPECT_FALSE(box->check());
    EXPECT_TRUE(box->needRepair);
    EXPECT_TRUE(scene->events().empty());
}

}  // namespace
