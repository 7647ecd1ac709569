/*
 * Exercises combo tiles on a loaded board: which cells a fired combo empties, how one combo sets
 * off another, and what the scene is told. A test loads a board, mostly filler with sevens and
 * combo letters placed on it, and then acts through useCombo, useAllCombo, check or direct
 * marking. The outcome is read from the cells and from the events that the recording scene keeps
 * in call order. Part of a removal is delayed, so tests that follow the sprites as they leave
 * advance the time first.
 */
#include "BoardFixture.h"
#include "Data/Session.h"
#include "engine/scene/Sprite.h"

namespace {

using Fixture = BoardFixture;

int countOf(const RecordingBoardScene& scene, const std::string& type)
{
    return static_cast<int>(scene.eventsOfType(type).size());
}

// Both corners are included: square(5, 6, 7, 8) gives nine cells, and equal start and end columns
// give a single column. As a set, the result compares with emptyCells() whatever order the board
// cleared in.
std::set<Cell> square(int c0, int r0, int c1, int r1)
{
    std::set<Cell> out;
    for (int c = c0; c <= c1; ++c)
        for (int r = r0; r <= r1; ++r)
            out.insert({c, r});
    return out;
}

// The cell is given to withSevens both as a seven and as a combo, so the fired tile has kind 7.
// The cleared set must include the fired cell itself, since it is emptied with the rest.
struct FireCase {
    const char* name;
    Cell at;
    char letter;
    std::set<Cell> cleared;
};

class TappedCombo : public BoardFixture, public ::testing::WithParamInterface<FireCase> {};

// A tapped combo is not marked yet: marking it fires it completely, and the outer call scores
// and shows its effect a second time over an empty removal.
TEST_P(TappedCombo, ClearsItsShapeAndScoresTwice)
{
    const FireCase& c = GetParam();
    load(withSevens({c.at}, {{c.at.first, c.at.second, c.letter}}));
    const int combo = comboAt(c.at.first, c.at.second);
    // The call passes -1, yet both effects below report kind 7: the kind shown is that of the
    // tapped tile, not the argument.
    box->useCombo(c.at.first, c.at.second, combo, -1);

    EXPECT_EQ(emptyCells(), c.cleared);
    EXPECT_EQ(scores(), (std::vector<int>{360, 360}));
    const auto effects = scene->eventsOfType("combo_effect");
    ASSERT_EQ(effects.size(), 2u);
    for (const BoardEvent& e : effects) {
        EXPECT_EQ(e.combo, combo);
        EXPECT_EQ(e.kind, 7);
        EXPECT_EQ(Cell(e.col, e.row), c.at);
    }
    const auto removals = scene->eventsOfType("removal");
    ASSERT_EQ(removals.size(), 2u);
    EXPECT_EQ(removals[0].count, static_cast<int>(c.cleared.size()));
    EXPECT_EQ(removals[1].count, 0);
    EXPECT_EQ(countOf(*scene, "burst"), static_cast<int>(c.cleared.size()));
    EXPECT_TRUE(box->needRepair);
    // The fired cell keeps its combo kind until the refill rewrites it.
    EXPECT_EQ(comboAt(c.at.first, c.at.second), combo);
}

// A cross runs along all four diagonals to the edges: from (3,4) that is 1 + 3 + 4 + 4 + 3 = 15
// cells. An area reaches two cells each way, 25 in the middle, and is cut off at the edges: at
// (0,0) and at (7,8) only 3 x 3 = 9 cells remain.
INSTANTIATE_TEST_SUITE_P(
    Board, TappedCombo,
    ::testing::Values(FireCase{"Row", {3, 4}, 'r', square(0, 4, 7, 4)}, FireCase{"Column", {5, 2}, 'c', square(5, 0, 5, 8)},
                      FireCase{"CrossInTheMiddle", {3, 4}, 'x',
                               {{3, 4}, {2, 3}, {1, 2}, {0, 1}, {4, 3}, {5, 2}, {6, 1}, {7, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 8},
                                {2, 5}, {1, 6}, {0, 7}}},
                      FireCase{"AreaInTheMiddle", {4, 4}, 'a', square(2, 2, 6, 6)},
                      FireCase{"AreaInTheCornerStaysOnTheBoard", {0, 0}, 'a', square(0, 0, 2, 2)},
                      FireCase{"AreaOnTheTopEdge", {7, 8}, 'a', square(5, 6, 7, 8)}),
    [](const ::testing::TestParamInfo<FireCase>& info) { return std::string(info.param.name); });

TEST_F(Fixture, CrossMarksItsDiagonalsInOrder)
{
    load(withSevens({{1, 1}}, {{1, 1, 'x'}}));
    box->addToRemoveReadyTile(box->tileAt(1, 1));  // reached by marking: fires once
    std::vector<Cell> bursts;
    for (const BoardEvent& e : scene->eventsOfType("burst"))
        bursts.push_back({e.col, e.row});
    // The fired cell comes first, then the diagonals down-left, down-right, up-right and up-left,
    // each going outwards. The long one stops at (7,7) because column 7 is the last.
    EXPECT_EQ(bursts, (std::vector<Cell>{{1, 1}, {0, 0}, {2, 0}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {7, 7}, {0, 2}}));
    EXPECT_EQ(scores(), (std::vector<int>{360}));
}

TEST_F(Fixture, ComboInTheRowOfAnotherFiresOnceInTheChain)
{
    Rows rows = withSevens({{2, 4}}, {{2, 4, 'r'}, {6, 4, 'r'}});
    load(rows);
    // Read before the combo fires, because the cell is already emptied when the score events are
    // examined.
    const int otherKind = kindAt(6, 4);
    box->useCombo(2, 4, COMBO_ROW, -1);

    int atOther = 0;
    for (const BoardEvent& e : scene->eventsOfType("score"))
        atOther += Cell(e.col, e.row) == Cell(6, 4) ? 1 : 0;
    EXPECT_EQ(atOther, 1);
    EXPECT_EQ(scores(), (std::vector<int>{360, 360, 360}));
    // The reached combo scores first: it fires while the tapped one is still marking its row, and
    // the tapped one scores only after that, twice.
    EXPECT_EQ(scene->eventsOfType("score")[0].kind, otherKind);
    int nonEmptyRemovals = 0;
    for (const BoardEvent& e : scene->eventsOfType("removal"))
        nonEmptyRemovals += e.count > 0 ? 1 : 0;
    // Both combos clear the same row. The inner one marks what is left of it and removes all eight
    // cells at once, so the later removals find nothing.
    EXPECT_EQ(nonEmptyRemovals, 1);
    EXPECT_EQ(countOf(*scene, "burst"), 8);
}

TEST_F(Fixture, ComboReachedInsideAnotherRemovesWhatTheOuterHadMarked)
{
    // Column clearer at (3,4) sits in the row of the row clearer at (5,4).
    load(withSevens({{5, 4}}, {{5, 4, 'r'}, {3, 4, 'c'}}));
    box->useCombo(5, 4, COMBO_ROW, -1);
    const auto removals = scene->eventsOfType("removal");
    std::vector<int> counts;
    for (const BoardEvent& e : removals)
        counts.push_back(e.count);
    // The column clearer fires while the row is marked up to column 3: its removal takes (5,4), (4,4)
    // and its column; the row clearer removes the rest of the row; the tap's own call removes nothing.
    EXPECT_EQ(counts, (std::vector<int>{11, 5, 0}));
    // The row has 8 cells and the column 9, with (3,4) in both: 16 in all, matching the removals
    // of 11 and 5.
    std::set<Cell> expected = square(0, 4, 7, 4);
    for (const Cell& c : square(3, 0, 3, 8))
        expected.insert(c);
    EXPECT_EQ(emptyCells(), expected);
}

TEST_F(Fixture, FireAllRefiresEmptiedCellsWithoutScoring)
{
    load(withSevens({{1, 2}}, {{1, 2, 'r'}, {6, 2, 'c'}}));
    EXPECT_TRUE(box->useAllCombo());
    EXPECT_TRUE(box->getLock());
    // Column 1 first: the row clearer fires (scored twice) and fires the column clearer in its row
    // (scored once); column 6's turn then finds that cell emptied: kind 0, nothing scored.
    EXPECT_EQ(scores(), (std::vector<int>{360, 360, 360}));
    std::set<Cell> expected = square(0, 2, 7, 2);
    for (const Cell& c : square(6, 0, 6, 8))
        expected.insert(c);
    EXPECT_EQ(emptyCells(), expected);

    // Drops the first round's events, so that the checks below see only what the second call does.
    scene->clearEvents();
    EXPECT_TRUE(box->useAllCombo());  // the fired cells still hold their combo kinds
    EXPECT_TRUE(scores().empty());
    EXPECT_EQ(countOf(*scene, "burst"), 0);
}

TEST_F(Fixture, FireAllWithoutCombosFiresNothing)
{
    load(boardWithoutMoves());
    EXPECT_FALSE(box->useAllCombo());
    EXPECT_TRUE(scene->events().empty());
}

TEST_F(Fixture, ChangeToComboTileOverlays)
{
    load(withSevens({{2, 2}}));
    BoxTile* tile = box->tileAt(2, 2);
    const int z = tile->sprite->getLocalZOrder();
    tile->changeToComboTile(COMBO_COLUMN);
    // The second change to the same kind shows that a repeat swaps the overlay instead of stacking
    // another, while the sprite's z-order ends up two higher over both calls.
    tile->changeToComboTile(COMBO_COLUMN);
    EXPECT_EQ(tile->comboType, COMBO_COLUMN);
    EXPECT_EQ(tile->sprite->getLocalZOrder(), z + 2);
    ASSERT_EQ(tile->sprite->getChildrenCount(), 1u);  // the old overlay was replaced
    ze::Node* glow = tile->sprite->getChildren()[0];
    ASSERT_EQ(glow->getChildrenCount(), 1u);
    ze::Node* mark = glow->getChildren()[0];
    EXPECT_EQ(mark->getLocalZOrder(), -1);
    const ze::Vec2 centre(glow->getContentSize().width / 2, glow->getContentSize().height / 2);
    EXPECT_FLOAT_EQ(mark->getPositionX(), centre.x);  // column mark of fruit 7: no nudge
    EXPECT_FLOAT_EQ(mark->getPositionY(), centre.y);
    EXPECT_EQ(mark->getNumberOfRunningActions(), 1u);

    BoxTile* strawberry = box->tileAt(0, 0);
    strawberry->value = 4;
    strawberry->changeToComboTile(COMBO_CROSS);
    ze::Node* glow4 = strawberry->sprite->getChildren()[0];
    ze::Node* mark4 = glow4->getChildren()[0];
    // This pairing of fruit and mark sits 3.5 below the centre: on a glow 80 high, the mark would
    // be at 36.5.
    EXPECT_FLOAT_EQ(mark4->getPositionY(), glow4->getContentSize().height / 2 - 3.5f);

    BoxTile* empty = box->tileAt(5, 5);
    // An emptied cell must refuse the change, or a combo would be waiting where there is no fruit.
    empty->value = EMPTY;
    empty->changeToComboTile(COMBO_AREA);
    EXPECT_EQ(empty->comboType, COMBO_NONE);
}

TEST_F(Fixture, RemovalOfCellsWithoutSpritesStillReports)
{
    load(boardWithoutMoves());
    for (const Cell& c : {Cell{1, 1}, Cell{2, 1}}) {
        BoxTile* t = box->tileAt(c.first, c.second);
        box->removeSprite(t->sprite);
        // The pointer is cleared along with the sprite, so the removal meets a marked cell that
        // has nothing to animate.
        t->sprite = nullptr;
        box->addToRemoveReadyTile(t);
    }
    box->removeReadyTile();
    EXPECT_EQ(emptyCells(), (std::set<Cell>{{1, 1}, {2, 1}}));
    EXPECT_EQ(countOf(*scene, "burst"), 0);
    ASSERT_EQ(countOf(*scene, "updateProgress"), 1);
    ASSERT_EQ(countOf(*scene, "updateEnery"), 1);
    // The meter still gets one unit for each removed cell, here two, although no burst was shown.
    EXPECT_EQ(scene->eventsOfType("updateEnery")[0].value, 2.0f);
    EXPECT_TRUE(box->board().marked().empty());
    EXPECT_TRUE(box->getLock());
}

TEST_F(Fixture, MarksClearAfterTheSpritesLeave)
{
    load(withSevens({{2, 4}, {3, 4}, {4, 4}}));
    const size_t sprites = scene->getSceneNode()->getChildrenCount();
    ASSERT_TRUE(box->check());
    EXPECT_EQ(markedCells().size(), 3u);
    // The marks outlive the removal: they are still set after 0.15 s and gone, together with the
    // three sprites, after 0.25 s.
    RecordingBoardScene::advance(0.15f);
    EXPECT_EQ(markedCells().size(), 3u);
    RecordingBoardScene::advance(0.1f);
    EXPECT_TRUE(markedCells().empty());
    EXPECT_EQ(scene->getSceneNode()->getChildrenCount(), sprites - 3);
}

struct ModeCase {
    const char* name;
    int mode;
    std::set<int> goalKinds;
    // The counted calls are written as type:count, for example "updateProgress:3". Score and
    // removal events are left out of the list.
    std::vector<std::string> expected;  // scene calls of interest, in order
};

class RemovalByMode : public BoardFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RemovalByMode, TellsTheSceneWhatWent)
{
    const ModeCase& c = GetParam();
    useSession(c.mode);
    scene->setGoalKinds(c.goalKinds);
    load(withSevens({{2, 4}, {3, 4}, {4, 4}}));
    ASSERT_TRUE(box->check());
    RecordingBoardScene::advance(1.2f);
    std::vector<std::string> got;
    for (const BoardEvent& e : scene->events())
        if (e.type != "score" && e.type != "removal")
            got.push_back(std::string(e.type) + (e.type == "updateProgress" || e.type == "girlsHitBoss" ? ":" + std::to_string(e.count) : ""));
    EXPECT_EQ(got, c.expected);
    EXPECT_TRUE(markedCells().empty());
}

// With 7 as a goal kind, girlsCutFruit replaces burst, the progress count rises from 0 to 3 and
// setFillCount is not called. The challenge ignores the goal kinds: its fruits burst, and one
// girlsHitBoss call carries all three.
INSTANTIATE_TEST_SUITE_P(
    Board, RemovalByMode,
    ::testing::Values(
        ModeCase{"LevelWithoutGoal", 0, {},
                 {"updatePanel", "burst", "updatePanel", "burst", "updatePanel", "burst", "updateProgress:0", "updateEnery",
                  "updateJuice", "setFillCount"}},
        ModeCase{"LevelGoalFruitsFlyAway", 0, {7},
                 {"updatePanel", "girlsCutFruit", "updatePanel", "girlsCutFruit", "updatePanel", "girlsCutFruit",
                  "updateProgress:3", "updateEnery", "updateJuice"}},
        ModeCase{"Challenge", 1, {7}, {"burst", "burst", "burst", "girlsHitBoss:3"}}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

}  // namespace
