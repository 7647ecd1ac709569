#pragma once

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

inline bool isFruitKind(int kind) { return kind >= 1 && kind <= 7; }

// The contents of one cell of the board. A cell stays marked from the moment a group or a combo
// takes it until whoever shows its removal has finished with it.
struct BoardCell {
    int kind = EMPTY;
    int combo = COMBO_NONE;
    bool marked = false;
};
