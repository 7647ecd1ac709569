#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Scene/GameScene.h"
#include "Scene/PlayLauncher.h"
#include "engine/math/Vec2.h"

// One play scene running in-process on the none back-end at 540 × 960, with a fresh profile in a
// temporary data folder, fixed 1/60 s frames and a seeded board.
class PlayFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the play of request on a screen of that design height; with started, the clock runs
    // (the start banner is skipped) and the first fill has settled.
    void startPlay(const PlayRequest& request = {PlayRequest::Level, 5}, bool started = true, float screenHeight = 960);
    // Replaces the board's contents (rows top first, BoardText tokens) and lets it settle.
    void loadBoard(const std::vector<std::string>& rows);
    void step(float seconds);
    // A whole gesture through the engine's touch path, at points of the play scene's own space.
    void drag(const ze::Vec2& from, const ze::Vec2& to);
    void tap(const ze::Vec2& at);
    void tapScreen(const ze::Vec2& at);  // at a design-space point of the screen
    void pressBack();
    void tapPropButton(int slot);

    static ze::Vec2 cell(int col, int row);
    std::vector<std::string> board() const;
    int stock(int key) const;
    std::string labelText(const std::string& name) const;

    GameScene* scene = nullptr;
    GameBox* box = nullptr;

private:
    std::string m_dataDir;
    int m_touchId = 0;
};

// A board with no run and no move: the kinds rotate with period 3 along rows and columns.
std::vector<std::string> boardWithoutMoves();
