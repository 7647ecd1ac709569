#pragma once

#include <functional>
#include <vector>

#include "Board/BoardCell.h"
#include "Board/MoveSearch.h"

class BoardListener;

// One cell's move of a refill: an existing fruit falling from fromRow to toRow, or a new one
// (fresh) entering above the board at fromRow.
struct CellFall {
    int col;
    int fromRow;
    int toRow;
    bool fresh;
};

// The grid of one play and its rules: the match scan and its group handler, combo tiles and
// their marks, the removal of what is marked, gravity and refill, the move search and the
// reshuffle of a board without moves. Cell (col, row) is cells()[row * cols + col], row 0 at the
// bottom. Whoever shows the board follows it through a BoardListener.
class Board {
public:
    // New fruit kinds, asked column by column and, within a column, bottom-most first.
    using KindSource = std::function<int(int col, int index)>;
    static constexpr int kComboFiredPoints = 360;

    Board(int cols, int rows);

    int cols() const { return m_cols; }
    int rows() const { return m_rows; }
    // Null outside the board.
    BoardCell* at(int col, int row)
    {
        return col < 0 || col >= m_cols || row < 0 || row >= m_rows ? nullptr : &m_cells[static_cast<size_t>(row * m_cols + col)];
    }
    const BoardCell* at(int col, int row) const { return const_cast<Board*>(this)->at(col, row); }
    // False outside the board.
    bool isKindEqual(int col, int row, int kind) const
    {
        const BoardCell* cell = at(col, row);
        return cell && cell->kind == kind;
    }
    std::vector<BoardCell>& cells() { return m_cells; }
    const std::vector<BoardCell>& cells() const { return m_cells; }

    void setListener(BoardListener* listener) { m_listener = listener; }
    // Without one, new fruits are uniformly random.
    void setKindSource(KindSource source) { m_kindSource = std::move(source); }

    // --- match scan -------------------------------------------------------------------------
    // Scans every row for runs, hands each group to the group handler and removes what was
    // marked. True when something was removed.
    bool check();
    // Appends to work list listIndex the cells of the vertical run through (col, row), below the
    // cell first, then above; their number (0 when the cell is in no run of three).
    int extendVertically(int col, int row, int listIndex);
    // Whether the fruit at (col, row) is part of a horizontal run of three or more.
    bool inHorizontalRun(int col, int row) const;
    // The scan's work lists of cell indices.
    std::vector<int>& workList(int index) { return m_workLists[static_cast<size_t>(index)]; }
    int workListCount() const { return static_cast<int>(m_workLists.size()); }

    // --- removal and combos -------------------------------------------------------------------
    // Marks the cell for the next removal; a combo tile reached this way fires.
    void mark(int col, int row);
    // Marks what the combo clears around (col, row) and removes it.
    void fireCombo(int col, int row, int combo);
    // Fires every combo tile on the board, column by column; false when there was none.
    bool fireAllCombos();
    // Empties every marked cell, telling the listener; the marks stay until cleared by whoever
    // shows the removal.
    void removeMarked();
    // Cell indices marked since the last removal, in marking order.
    const std::vector<int>& marked() const { return m_marked; }
    bool isReshuffling() const { return m_reshuffling; }

    // --- gravity, refill, moves and reshuffle --------------------------------------------------
    // Lets the column's fruits fall onto its empty cells and fills the gap at the top with new
    // kinds, appending each move to falls in the order made; the size of the gap.
    int settleColumn(int col, std::vector<CellFall>& falls);
    // Whether a swap can make a match somewhere (a combo tile always counts as a move).
    bool hasMove() { return m_moves.find(m_cells, false); }
    // The same search, keeping the three cells of the move found.
    bool findHint() { return m_moves.find(m_cells, true); }
    const std::vector<int>& hint() const { return m_moves.hint(); }
    // Removes every fruit of a board without moves (no goals or meters count them).
    bool reshuffle();

private:
    // Whether the fruit of cell index (in the given row) is part of a vertical run of three or more.
    bool inVerticalRun(int index, int row) const
    {
        const int k = m_cells[static_cast<size_t>(index)].kind;
        if (k == EMPTY)
            return false;
        auto kindBy = [&](int rowsAway) { return m_cells[static_cast<size_t>(index + rowsAway * m_cols)].kind; };
        const bool down = row > 0 && kindBy(-1) == k;
        const bool up = row + 1 < m_rows && kindBy(1) == k;
        if (down && up)
            return true;
        if (down)
            return row > 1 && kindBy(-2) == k;
        return up && row + 2 < m_rows && kindBy(2) == k;
    }
    void handOverRun(int row, int from, int to);
    void handleRun(int n);
    void handleGroup(int count, int first, int end);
    void clearWorkLists(int used);
    int nextKind(int col, int index);

    int m_cols;
    int m_rows;
    std::vector<BoardCell> m_cells;
    std::vector<std::vector<int>> m_workLists;
    std::vector<int> m_marked;
    MoveSearch m_moves;
    BoardListener* m_listener = nullptr;
    KindSource m_kindSource;
    bool m_reshuffling = false;
    // Counts runs of the removal, so that the scan sees removals made by combos it fired.
    unsigned m_removalRuns = 0;
};
