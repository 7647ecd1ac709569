#pragma once

// What the board's rules tell whoever shows the board, in the order the rules reach each step.
// Cells are given as (col, row), row 0 at the bottom.
class BoardListener {
public:
    virtual ~BoardListener() = default;

    // A group or a combo earned points at a cell (kind is what the cell held then).
    virtual void scored(int col, int row, int points, int kind) = 0;
    // The group handler turned the cell's fruit (of kind) into a combo tile.
    virtual void comboTileMade(int col, int row, int combo, int kind) = 0;
    // The combo tile at the cell fired (its marks are made, its removal follows); it earns
    // Board::kComboFiredPoints.
    virtual void comboFired(int col, int row, int combo, int kind) = 0;
    // A run of the removal: started with count marked cells, each cell removed in turn (it still
    // holds kind; the board empties it right after), and finished. A reshuffle's removal is told
    // as such.
    virtual void removalStarted(int count) = 0;
    virtual void cellRemoved(int col, int row, int kind) = 0;
    virtual void removalFinished(int count, bool reshuffle) = 0;
};
