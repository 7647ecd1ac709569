#pragma once

#include <memory>
#include <string>

#include "Board/Board.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze {
class Sprite;
}

// Board geometry in design units: cells are square, the board's bottom-left corner is the origin.
constexpr double kTilePitch = 65.25;
constexpr double kBoardOriginX = 10;
constexpr double kBoardOriginY = 83;
constexpr double kHalfTile = 32.625;

// One cell of the board as the play screen sees it: the board's cell (its fruit kind, combo
// kind and mark, which value, comboType and isReadyRemove read and write; the tile keeps the
// board alive for as long as it is held) and the sprite that shows it. Cells never move; their contents do. The cell is never part of the scene graph, only
// its sprite is (as a child of the play scene).
class BoxTile : public ze::Layer {
public:
    BoxTile(int col, int row, std::shared_ptr<Board> board);
    ~BoxTile() override;

    // Centre of the cell in design coordinates.
    ze::Vec2 piexlPosition() const;
    bool nearTile(const BoxTile* other) const;
    // Swaps contents with another cell; the caller moves the sprites on screen.
    void exchange(BoxTile* other);
    // Makes the cell's fruit a combo tile of that kind (nothing without a fruit and its sprite).
    void changeToComboTile(int combo);
    // Dresses the sprite as a combo tile of that kind: the glow and the pulsing kind mark.
    void showCombo(int combo);

    // A sprite showing the named frame; when the frame is missing, returns an empty sprite so the
    // board keeps working (and logs the name the first time).
    static ze::Sprite* spriteWithFrame(const std::string& frameName);
    // The centre of the cell at (col, row), the same rule as piexlPosition().
    static ze::Vec2 centreOf(int col, int row);
    // The cell whose square holds a design-space point (truncation toward zero).
    static int colAt(float x);
    static int rowAt(float y);

    int x;
    int y;
    int& value;
    int& comboType;
    ze::Sprite* sprite = nullptr;
    bool& isReadyRemove;

private:
    std::shared_ptr<Board> m_board;
};
