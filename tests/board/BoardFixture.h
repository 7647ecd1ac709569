#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "Scene/GameBox.h"
#include "Tools/BoardText.h"
#include "Tools/ScreenBoardText.h"
#include "Tools/RecordingBoardScene.h"
#include "engine/base/Random.h"

using Cell = std::pair<int, int>;  // (col, row)
using Rows = std::vector<std::string>;  // top row (row 8) first

// A board played against the recording stand-in, with the given random fractions.
class BoardFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Level mode, level 1, every tutorial finished (random new fruits).
    void useSession(int mode = 0, int level = 1, int mapStep = 1000, int challengeStep = 1000, int challengeType = -1);
    void load(const Rows& rows);
    void setRandom(std::vector<double> fractions);
    size_t randomsUsed() const { return m_random ? m_random->used() : 0; }

    std::set<Cell> emptyCells() const;
    std::set<Cell> markedCells() const;
    std::vector<int> scores() const;  // points of every score event, in order
    Rows text() const { return ScreenBoardText::format(*box); }
    int kindAt(int col, int row) const { return box->tileAt(col, row)->value; }
    int comboAt(int col, int row) const { return box->tileAt(col, row)->comboType; }

    std::unique_ptr<RecordingBoardScene> scene;
    ze::RefPtr<GameBox> box;

private:
    ze::SequenceRandom* m_random = nullptr;
};

// A board of no runs and no moves: kinds repeat with period 3 along rows in a pattern that
// never puts two equal kinds within reach of a third.
Rows boardWithoutMoves();

// The no-move background with the given cells set to kind 7 (which the background never uses),
// and combo letters added to some cells.
Rows withSevens(const std::vector<Cell>& cells, const std::vector<std::tuple<int, int, char>>& combos = {});
