/*
 * Turns a board's listener calls into a list of events in call order, each appended through add
 * and then given the fields its type needs.
 */
#include "Tools/BoardEventRecorder.h"

#include "Board/Board.h"

BoardEvent& BoardEventRecorder::add(const char* type, int col, int row)
{
    // The reference dies when a later add grows the vector, so callers fill it at once.
    BoardEvent& e = m_events.emplace_back();
    e.type = type;
    e.col = col;
    e.row = row;
    return e;
}

void BoardEventRecorder::scored(int col, int row, int points, int kind)
{
    BoardEvent& e = add("score", col, row);
    e.points = points;
    e.kind = kind;
}

void BoardEventRecorder::comboTileMade(int col, int row, int combo, int kind)
{
    BoardEvent& e = add("combo_tile", col, row);
    e.combo = combo;
    e.kind = kind;
}

void BoardEventRecorder::comboFired(int col, int row, int combo, int kind)
{
    // A fired combo leaves two events, its score first.
    scored(col, row, Board::kComboFiredPoints, kind);
    BoardEvent& e = add("combo_effect", col, row);
    e.combo = combo;
    e.kind = kind;
}

void BoardEventRecorder::removalStarted(int count) { add("removal", -1, -1).count = count; }

void BoardEventRecorder::cellRemoved(int col, int row, int kind)
{
    if (isFruitKind(kind))
        add("burst", col, row).kind = kind;
}
