/*
 * Deals fixed boards for tutorial plays: choose picks a layout from the mode and the tutorial
 * progress, and kindAt reads one cell of it. Only layout A is stored whole; B, C and D are lists
 * of changed cells laid over it.
 */
#include "Scene/ScriptedLayout.h"

#include <cstddef>

namespace {

struct Change {
    int row;
    int col;
    int kind;
};

// Layout A, bottom row first.
constexpr int kLayoutA[ScriptedLayout::kRows][ScriptedLayout::kCols] = {
    {2, 7, 4, 6, 2, 6, 5, 5},
    {4, 3, 4, 4, 3, 5, 4, 6},
    {3, 2, 6, 2, 5, 7, 1, 4},
    {1, 5, 6, 2, 2, 4, 3, 2},
    {3, 2, 7, 4, 6, 1, 1, 4},
    {3, 4, 6, 2, 6, 4, 6, 6},
    {5, 5, 3, 2, 1, 7, 6, 4},
    {1, 6, 3, 1, 4, 1, 1, 7},
    {2, 7, 1, 7, 2, 3, 7, 4},
};

// Each later layout is the one before it with a few cells changed.
constexpr Change kToB[] = {{7, 6, 4}, {6, 7, 1}};
constexpr Change kToC[] = {{3, 5, 5}, {2, 3, 5}, {0, 5, 5}, {0, 6, 6}, {0, 7, 2}};
constexpr Change kToD[] = {{6, 1, 1}, {2, 6, 5}};

// kind is written only on a match, so the caller can go on to an older list.
template <size_t N>
bool lookUp(const Change (&changes)[N], int col, int row, int& kind)
{
    for (const Change& c : changes) {
        if (c.col == col && c.row == row) {
            kind = c.kind;
            return true;
        }
    }
    return false;
}

}  // namespace

int ScriptedLayout::kindAt(Id layout, int col, int row)
{
    if (layout < A || layout > D || col < 0 || col >= kCols || row < 0 || row >= kRows)
        return 0;
    int kind = 0;
    // The newest changes are searched first, so a later layout wins. Cell (5, 3) of D is not in
    // kToD and gets 5 from kToC, while the same cell of B falls through to layout A's 4.
    if (layout >= D && lookUp(kToD, col, row, kind))
        return kind;
    if (layout >= C && lookUp(kToC, col, row, kind))
        return kind;
    if (layout >= B && lookUp(kToB, col, row, kind))
        return kind;
    return kLayoutA[row][col];
}

ScriptedLayout::Id ScriptedLayout::choose(int mode, int level, int challengeType, int mapStep, int challengeStep)
{
    if (mode == 0) {
        // Levels 1 to 4 stay scripted until the guide of that level has been completed.
        bool scripted = (level == 1 && mapStep < 0) || (level == 2 && mapStep <= 0) || (level == 3 && mapStep <= 1) ||
                        (level == 4 && mapStep <= 2);
        return scripted ? A : NONE;
    }
    if (mode == 1) {
        if (challengeType == 0 && challengeStep < 0)
            return B;
        // Type 1 still deals C at step 0 and gets NONE from step 1 on.
        if (challengeType == 1 && challengeStep <= 0)
            return C;
        if (challengeType == 2 && challengeStep <= 1)
            return D;
    }
    return NONE;
}
