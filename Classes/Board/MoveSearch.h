#pragma once

#include <vector>

#include "Board/BoardCell.h"

// The search for a swap that makes a match: two equal fruits in a line (side by side or with one
// cell between them) and a third of their kind one swap away. A combo tile is always a move.
class MoveSearch {
public:
    MoveSearch(int cols, int rows);

    // Searches the cells (row-major, row 0 at the bottom) cell by cell from the bottom-left;
    // with keepHint, the three cells of the move found are kept (partner, then candidate).
    bool find(const std::vector<BoardCell>& cells, bool keepHint);
    const std::vector<int>& hint() const { return m_hint; }

private:
    int m_cols;
    int m_rows;
    std::vector<int> m_kinds;  // the kinds inside a border wide enough for every candidate
    std::vector<int> m_hint;
};
