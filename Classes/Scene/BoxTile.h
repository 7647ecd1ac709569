#pragma once

#include <string>

#include "engine/math/Vec2.h"
#include "engine/scene/Layer.h"

namespace ze {
class Sprite;
}

// Fruit kind held by a cell: 0 is an empty cell, 1..7 are the seven fruits.
enum TileType : int {
    EMPTY = 0,
};

// What a combo tile clears when it fires.
enum ComboType : int {
    COMBO_NONE = 0,
    COMBO_ROW = 1,
    COMBO_COLUMN = 2,
    COMBO_CROSS = 3,
    COMBO_AREA = 4,
};

// Board geometry in design units: cells are square, the board's bottom-left corner is the origin.
constexpr double kTilePitch = 65.25;
constexpr double kBoardOriginX = 10;
constexpr double kBoardOriginY = 83;
constexpr double kHalfTile = 32.625;

inline bool isFruitKind(int kind) { return kind >= 1 && kind <= 7; }

// One cell of the board. Cells never move; their contents (fruit, combo kind, sprite, mark) do.
// The cell is never part of the scene graph, only its sprite is (as a child of the play scene).
class BoxTile : public ze::Layer {
public:
    BoxTile(int col, int row);
    ~BoxTile() override;

    // Centre of the cell in design coordinates.
    ze::Vec2 piexlPosition() const;
    bool nearTile(const BoxTile* other) const;
    // Swaps contents with another cell; the caller moves the sprites on screen.
    void exchange(BoxTile* other);
    void changeToComboTile(int combo);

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
    int value = EMPTY;
    int comboType = COMBO_NONE;
    ze::Sprite* sprite = nullptr;
    bool isReadyRemove = false;
};
