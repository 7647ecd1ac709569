#pragma once

#include <string>
#include <vector>

#include "Board/BoardCell.h"

class Board;

// The text notation of a board: one string per row, the top row first, each with one
// space-separated token per column, column 0 first. A token is the fruit kind (0 empty)
// optionally followed by a combo letter: r row, c column, x cross, a area ("3r", "0c").
class BoardText {
public:
    // Cells bottom row first (index = row x cols + col). False, with a message naming the
    // problem, when the row or token count is wrong or a token is unknown.
    static bool parse(const std::vector<std::string>& rowsTopFirst, int cols, int rows, std::vector<BoardCell>& cells,
                      std::string& error);
    static bool parseToken(const std::string& token, BoardCell& cell);
    static std::string formatToken(const BoardCell& cell);

    // Sets every cell's contents (a cell beyond the list is empty and plain).
    static void load(Board& board, const std::vector<BoardCell>& cells);
    // The board's current contents, top row first.
    static std::vector<std::string> format(const Board& board);
};
