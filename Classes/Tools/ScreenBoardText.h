#pragma once

#include <string>
#include <vector>

#include "Board/BoardCell.h"

class GameBox;

// The board's text notation (BoardText) for a board on screen.
class ScreenBoardText {
public:
    // Sets every cell of an empty board on screen, giving each fruit its sprite (with its combo
    // overlays) on the board's scene node.
    static void load(GameBox& box, const std::vector<BoardCell>& cells);
    // The board's current contents, top row first.
    static std::vector<std::string> format(const GameBox& box);
};
