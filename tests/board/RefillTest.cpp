/*
 * Checks how gaps in the board are closed: tiles above a gap drop, new fruits enter at the top,
 * and a counter follows the sprites still in the air. Tests script the random fractions, open gaps
 * by hand, run a repair and then advance the scene's time until the falls end. The later tests
 * cover the scripted layouts, which replace the random kinds of the first fill for certain
 * sessions. Row 0 is the bottom row throughout.
 */
#include <cmath>

#include "BoardFixture.h"
#include "Scene/ScriptedLayout.h"
#include "engine/scene/Sprite.h"

namespace {

using Fixture = BoardFixture;

// Opens a gap without a scan. The sprite goes first, while the tile still points to it; then
// pointer and value are cleared together, because a cell without a fruit must not keep a sprite.
void empty(GameBox& box, int col, int row)
{
    BoxTile* t = box.tileAt(col, row);
    box.removeSprite(t->sprite);
    t->sprite = nullptr;
    t->value = EMPTY;
}

TEST_F(Fixture, ColumnWithTwoGapsFallsAndRefills)
{
    load(boardWithoutMoves());
    std::vector<int> before;
    std::vector<ze::Sprite*> sprites;
    for (int r = 0; r < 9; ++r) {
        before.push_back(kindAt(3, r));
        sprites.push_back(box->tileAt(3, r)->sprite);
    }
    empty(*box, 3, 2);
    empty(*box, 3, 5);
    // The fractions are used from the lower new cell upwards: 0.0 gives kind 1 in row 7 and 0.999
    // gives kind 7 in row 8.
    setRandom({0.0, 0.999});

    EXPECT_EQ(box->repairSingleColum(3), 2);
    // Rows 3 and 4 fall one cell, rows 6 to 8 two cells; two new fruits fill rows 7 and 8.
    const std::vector<int> sourceRow = {0, 1, 3, 4, 6, 7, 8};
    for (int r = 0; r < 7; ++r) {
        EXPECT_EQ(kindAt(3, r), before[static_cast<size_t>(sourceRow[static_cast<size_t>(r)])]) << r;
        // The same sprite objects must have moved along with the kinds; a board that only rewrote
        // values would fail here.
        EXPECT_EQ(box->tileAt(3, r)->sprite, sprites[static_cast<size_t>(sourceRow[static_cast<size_t>(r)])]) << r;
    }
    EXPECT_EQ(kindAt(3, 7), 1);
    EXPECT_EQ(kindAt(3, 8), 7);
    // Five old fruits (rows 3, 4, 6, 7 and 8) and two new ones are falling; rows 0 and 1 lie below
    // the gaps and do not count.
    EXPECT_EQ(box->fallCount(), 7);
    EXPECT_TRUE(box->isHavingSomeFruitsRunActions());

    ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));
    for (int r = 0; r < 9; ++r) {
        const BoxTile* t = box->tileAt(3, r);
        ASSERT_NE(t->sprite, nullptr);
        EXPECT_NEAR(t->sprite->getPositionX(), t->piexlPosition().x, 1e-3) << r;
        EXPECT_NEAR(t->sprite->getPositionY(), t->piexlPosition().y, 1e-3) << r;
    }
    EXPECT_FALSE(box->isHavingSomeFruitsRunActions());
    EXPECT_TRUE(box->getLock());
}

struct FallCase {
    int cells;
    float seconds;  // 0.2 x sqrt(cells - 1) + 0.2
};

class FallTime : public BoardFixture, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTime, AcceleratesThenBounces)
{
    const FallCase& c = GetParam();
    load(boardWithoutMoves());
    ze::Sprite* sprite = box->tileAt(0, 8)->sprite;
    // actMove gets the sprite and a distance, not a target tile, so the landing place is measured
    // from where the sprite starts: 65.25 per cell, downwards.
    const float startY = sprite->getPositionY();
    box->actMove(sprite, c.cells);
    EXPECT_EQ(box->fallCount(), 1);
    ASSERT_NE(sprite->getActionByTag(1), nullptr);
    // The two steps bracket the landing within 0.03 s either way: a five-cell fall is still
    // counted at 0.57 s and is over at 0.63 s.
    RecordingBoardScene::advance(c.seconds - 0.03f);
    EXPECT_EQ(box->fallCount(), 1);
    RecordingBoardScene::advance(0.06f);
    EXPECT_EQ(box->fallCount(), 0);
    EXPECT_NEAR(sprite->getPositionY(), startY - c.cells * 65.25f, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Board, FallTime,
                         ::testing::Values(FallCase{1, 0.2f}, FallCase{2, 0.4f}, FallCase{5, 0.6f}, FallCase{9, 0.765685f}));

// Pins the borders between kinds, which are not exact sevenths. A plain 1 + int(u * 7) would turn
// 0.1442 into kind 2 and 0.8658 into kind 7, where 1 and 6 are expected.
TEST_F(Fixture, RandomKindsUseTheWholeRange)
{
    struct Draw {
        double u;
        int kind;
    };
    load(boardWithoutMoves());
    for (const Draw& d : {Draw{0.0, 1}, Draw{0.1442, 1}, Draw{0.1444, 2}, Draw{0.5, 4}, Draw{0.8658, 6}, Draw{0.8659, 7},
                          Draw{0.9999, 7}}) {
        // Each pass opens the same gap again, so the column drops by one and the newly drawn fruit
        // is always found in row 8.
        empty(*box, 6, 4);
        setRandom({d.u});
        box->repairSingleColum(6);
        EXPECT_EQ(kindAt(6, 8), d.kind) << d.u;
    }
}

TEST_F(Fixture, LandingSoundOnlyOncePlayStarted)
{
    load(boardWithoutMoves());
    box->actMove(box->tileAt(0, 8)->sprite, 1);
    ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));
    EXPECT_FALSE(box->view().isFallSoundPlayed());  // the clock has not started

    box->clock.elapsed = 1;
    // The one-cell fall lands after 0.2 s and the two-cell fall after 0.4 s, so at 0.25 s exactly
    // one is still in the air.
    box->actMove(box->tileAt(1, 8)->sprite, 1);
    box->actMove(box->tileAt(2, 8)->sprite, 2);
    RecordingBoardScene::advance(0.25f);
    EXPECT_EQ(box->fallCount(), 1);
    EXPECT_FALSE(box->view().isFallSoundPlayed());  // only the last fall to land plays it
    ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));
    EXPECT_TRUE(box->view().isFallSoundPlayed());
    RecordingBoardScene::advance(0.21f);
    EXPECT_FALSE(box->view().isFallSoundPlayed());
}

TEST_F(Fixture, RemovingAFallingFruitEndsItsFall)
{
    load(boardWithoutMoves());
    // A gap in the bottom row sets the eight fruits above it falling, plus one new fruit: nine
    // falls.
    empty(*box, 2, 0);
    setRandom({0.5});
    box->repairSingleColum(2);
    ASSERT_EQ(box->fallCount(), 9);
    // Row 4 is still in the air here. Its fall must leave the count together with the sprite, or
    // the count could not return to zero.
    box->addToRemoveReadyTile(box->tileAt(2, 4));
    box->removeReadyTile();
    EXPECT_EQ(box->fallCount(), 8);
    EXPECT_TRUE(RecordingBoardScene::completeFalls(*box));
}

// The fields are not in the order of useSession's parameters: challengeType comes before the two
// steps here and last in the call. Keep this in mind when adding a row.
struct LayoutCase {
    const char* name;
    int mode, level, challengeType, mapStep, challengeStep;
    ScriptedLayout::Id layout;
};

class ScriptedFirstFill : public BoardFixture, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ScriptedFirstFill, DealsTheLayoutThenOneMoreTile)
{
    const LayoutCase& c = GetParam();
    useSession(c.mode, c.level, c.mapStep, c.challengeStep, c.challengeType);
    // The first fill uses 72 of the 80 fractions, which leaves enough for the two-tile refill. A
    // fraction of 0.5 gives kind 4 wherever no layout applies.
    std::vector<double> fractions(80, 0.5);
    setRandom(fractions);
    // The result is 9, the gaps in one empty column, not the 72 tiles dealt.
    EXPECT_EQ(box->repair(), 9);
    EXPECT_EQ(randomsUsed(), 72u);  // a fraction is drawn for every tile, scripted or not
    for (int r = 0; r < 9; ++r)
        for (int col = 0; col < 8; ++col)
            ASSERT_EQ(kindAt(col, r), c.layout == ScriptedLayout::NONE ? 4 : ScriptedLayout::kindAt(c.layout, col, r))
                << col << "," << r;
    ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));

    // One gap in each of two neighbouring columns: column 4 is refilled before column 5, so it
    // takes the one scripted tile that is left.
    empty(*box, 4, 3);
    empty(*box, 5, 3);
    box->repair();
    // The first fruit of the first refill still comes from the layout's bottom row; the next is random.
    EXPECT_EQ(kindAt(4, 8), c.layout == ScriptedLayout::NONE ? 4 : ScriptedLayout::kindAt(c.layout, 4, 0));
    EXPECT_EQ(kindAt(5, 8), 4);
}

// Rows that expect a layout carry 1000 as the step of the other mode, so only the step of the mode
// being played can be what selects it. Type 2 still deals its layout at challenge step 1 and stops
// at step 2.
INSTANTIATE_TEST_SUITE_P(
    Board, ScriptedFirstFill,
    ::testing::Values(LayoutCase{"NewPlayerLevel1", 0, 1, -1, -1, 1000, ScriptedLayout::A},
                      LayoutCase{"Level4BeforeItsGuide", 0, 4, -1, 2, 1000, ScriptedLayout::A},
                      LayoutCase{"Level2AfterItsGuide", 0, 2, -1, 1, 1000, ScriptedLayout::NONE},
                      LayoutCase{"Level5", 0, 5, -1, -1, -1, ScriptedLayout::NONE},
                      LayoutCase{"ChallengeType0", 1, 1, 0, 1000, -1, ScriptedLayout::B},
                      LayoutCase{"ChallengeType1", 1, 1, 1, 1000, 0, ScriptedLayout::C},
                      LayoutCase{"ChallengeType2", 1, 1, 2, 1000, 1, ScriptedLayout::D},
                      LayoutCase{"ChallengeType2Done", 1, 1, 2, 1000, 2, ScriptedLayout::NONE}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST(ScriptedLayoutTable, LayoutsDifferOnlyWhereTheyShould)
{
    struct Cellkind {
        ScriptedLayout::Id layout;
        int col, row, kind;
    };
    // Several cells are picked where layouts part: (6, 7) is 1 in A but 4 in B and C, and (5, 3)
    // is 4 in B but 5 in C.
    for (const Cellkind& c :
         {Cellkind{ScriptedLayout::A, 0, 8, 2}, Cellkind{ScriptedLayout::A, 7, 0, 5}, Cellkind{ScriptedLayout::A, 6, 7, 1},
          Cellkind{ScriptedLayout::B, 6, 7, 4}, Cellkind{ScriptedLayout::B, 7, 6, 1}, Cellkind{ScriptedLayout::B, 5, 3, 4},
          Cellkind{ScriptedLayout::C, 5, 3, 5}, Cellkind{ScriptedLayout::C, 7, 0, 2}, Cellkind{ScriptedLayout::C, 6, 7, 4},
          Cellkind{ScriptedLayout::D, 1, 6, 1}, Cellkind{ScriptedLayout::D, 6, 2, 5}, Cellkind{ScriptedLayout::D, 3, 2, 5},
          Cellkind{ScriptedLayout::D, 0, 0, 2}})
        EXPECT_EQ(ScriptedLayout::kindAt(c.layout, c.col, c.row), c.kind) << c.layout << " " << c.col << "," << c.row;
    int differences = 0;
    for (int r = 0; r < 9; ++r)
        for (int col = 0; col < 8; ++col)
            differences += ScriptedLayout::kindAt(ScriptedLayout::A, col, r) != ScriptedLayout::kindAt(ScriptedLayout::D, col, r);
    EXPECT_EQ(differences, 9);
}

}  // namespace
