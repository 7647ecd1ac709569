/*
 * Plays 200 seeded random boards to rest and checks that the board stays consistent on the way.
 * The seed builds the starting rows, a second random stream serves the draws made afterwards, and
 * the loop alternates refill, landing and scan until a scan removes nothing. The settled board
 * must hold no run of three and no pending fall.
 */
#include "BoardFixture.h"

namespace {

// A full random board (kinds 1..7, some combo tiles), from a seed.
Rows randomBoard(uint64_t seed)
{
    ze::SeededRandom random(seed);
    Rows rows;
    for (int line = 0; line < 9; ++line) {
        std::string text;
        for (int col = 0; col < 8; ++col) {
            // A draw of 0.5 gives 1 + int(3.5) = kind 4. Draws must stay below 1, since 1.0 would
            // give kind 8.
            text += (col ? " " : "") + std::to_string(1 + static_cast<int>(random.next() * 7));
            if (random.next() < 0.02)
                text += "rcxa"[static_cast<int>(random.next() * 4)];
        }
        rows.push_back(text);
    }
    return rows;
}

// Looks only right and up from each fruit, which is enough to meet a run at its first cell. Other
// cells are skipped, so three gaps in a line are no run.
bool hasRunOfThree(const GameBox& box)
{
    for (int r = 0; r < box.rows; ++r) {
        for (int c = 0; c < box.cols; ++c) {
            const int k = box.tileAt(c, r)->value;
            if (!isFruitKind(k))
                continue;
            if (box.isValueEqual(c + 1, r, k) && box.isValueEqual(c + 2, r, k))
                return true;
            if (box.isValueEqual(c, r + 1, k) && box.isValueEqual(c, r + 2, k))
                return true;
        }
    }
    return false;
}

class RandomBoards : public BoardFixture, public ::testing::WithParamInterface<uint64_t> {};

TEST_P(RandomBoards, ScanAndRefillKeepTheBoardSound)
{
    const uint64_t seed = GetParam();
    load(randomBoard(seed));
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(seed * 7919 + 1));

    bool removed = box->check();
    for (const auto& t : box->tiles) {
        ASSERT_GE(t->value, 0);
        ASSERT_LE(t->value, 7);
        if (t->isReadyRemove) {
            ASSERT_EQ(t->value, EMPTY) << "seed " << seed << " cell " << t->x << "," << t->y;
        }
        // A cell holds a sprite exactly when it holds a fruit.
        ASSERT_EQ(t->sprite != nullptr, t->value != EMPTY) << "seed " << seed;
    }

    // Settle as the play does: wait for the leaving sprites, refill, let everything land, scan again.
    int rounds = 0;
    // If removed is still true after the loop, 200 refills did not settle the board.
    while (removed && rounds++ < 200) {
        RecordingBoardScene::advance(0.31f);
        box->repair();
        ASSERT_TRUE(RecordingBoardScene::completeFalls(*box));
        ASSERT_TRUE(emptyCells().empty()) << "seed " << seed;
        removed = box->check();
    }
    ASSERT_FALSE(removed) << "seed " << seed << " never settled";
    EXPECT_FALSE(hasRunOfThree(*box)) << "seed " << seed;
    EXPECT_EQ(box->fallCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Board, RandomBoards, ::testing::Range<uint64_t>(1, 201));

}  // namespace
