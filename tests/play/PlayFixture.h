#pragma once

#include <string>
#include <vector>

#include "../support/GameFixture.h"
#include "Scene/GameScene.h"

// One play scene running in-process, its player past the play guides with ten levels open and
// three of every prop.
class PlayFixture : public GameFixture {
protected:
    PlayFixture() : GameFixture({"play", 3}) {}
    void SetUp() override;

    // Starts the play of request on a screen of that design height; with started, the clock runs
    // (the start banner is skipped) and the first fill has settled.
    void startPlay(const PlayRequest& request = {PlayRequest::Level, 5}, bool started = true, float screenHeight = 960);
    // Replaces the board's contents (rows top first, BoardText tokens) and lets it settle.
    void loadBoard(const std::vector<std::string>& rows);
    // A whole gesture through the engine's touch path, at points of the play scene's own space.
    void drag(const ze::Vec2& from, const ze::Vec2& to);
    void tap(const ze::Vec2& at);
    void tapPropButton(int slot);

    static ze::Vec2 cell(int col, int row);
    std::vector<std::string> board() const;
    int stock(int key) const;
    std::string labelText(const std::string& name) const;

    GameScene* scene = nullptr;
    GameBox* box = nullptr;
};

// A board with no run and no move: the kinds rotate with period 3 along rows and columns.
std::vector<std::string> boardWithoutMoves();
