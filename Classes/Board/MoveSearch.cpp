/*
 * Decides whether one swap can complete a line of three. find() copies the kinds into a grid with
 * a border, then tries each cell against a table of offsets for a partner and a third fruit, and
 * stops at the first hit. The border lets the offsets be added without bounds checks. A kept hint
 * stays until the next search that asks for one.
 */
#include "Board/MoveSearch.h"

#include <algorithm>

namespace {

constexpr int kPad = 3;  // the farthest candidate, in cells

struct Offset {
    int dc;
    int dr;
};

// One pattern: two equal fruits (the cell and its partner) and the cells from which a third of
// their kind could be swapped in.
struct MovePattern {
    // Both offsets are counted from the cell being tried; positive dr points up.
    Offset partner;
    Offset candidates[6];
    int candidateCount;
};

// In a pair the third fruit is swapped in beside it. In a gap the side candidates move into the
// middle, while for those in line the far fruit of the two moves there: with fruits at 0, 2 and 3,
// the one at 0 moves to 1.
constexpr MovePattern kMovePatterns[] = {
    {{0, -1}, {{0, 2}, {-1, 1}, {1, 1}, {0, -3}, {-1, -2}, {1, -2}}, 6},  // vertical pair
    {{0, -2}, {{0, 1}, {0, -3}, {-1, -1}, {1, -1}}, 4},                   // vertical gap
    {{1, 0}, {{-2, 0}, {-1, -1}, {-1, 1}, {3, 0}, {2, -1}, {2, 1}}, 6},   // horizontal pair
    {{2, 0}, {{3, 0}, {-1, 0}, {1, -1}, {1, 1}}, 4},                      // horizontal gap
};

}  // namespace

MoveSearch::MoveSearch(int cols, int rows)
    : m_cols(cols), m_rows(rows), m_kinds(static_cast<size_t>((cols + 2 * kPad) * (rows + 2 * kPad)))
{
    m_hint.reserve(3);
}

bool MoveSearch::find(const std::vector<BoardCell>& cells, bool keepHint)
{
    // Cleared up front, so finding a combo tile or nothing leaves the hint empty.
    if (keepHint)
        m_hint.clear();
    // Off-board cells hold -1, which no cell's kind equals.
    const int stride = m_cols + 2 * kPad;
    std::fill(m_kinds.begin(), m_kinds.end(), -1);
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            m_kinds[static_cast<size_t>((r + kPad) * stride + c + kPad)] = cells[static_cast<size_t>(r * m_cols + c)].kind;

    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            const int index = r * m_cols + c;
            if (cells[static_cast<size_t>(index)].combo > 0)
                return true;
            // With 8 columns the stride is 14, and cell (2, 1) sits at 4 * 14 + 5 = 61.
            const int at = (r + kPad) * stride + c + kPad;
            const int k = m_kinds[static_cast<size_t>(at)];
            for (const MovePattern& pattern : kMovePatterns) {
                if (m_kinds[static_cast<size_t>(at + pattern.partner.dr * stride + pattern.partner.dc)] != k)
                    continue;
                for (int i = 0; i < pattern.candidateCount; ++i) {
                    const Offset& o = pattern.candidates[i];
                    if (m_kinds[static_cast<size_t>(at + o.dr * stride + o.dc)] != k)
                        continue;
                    if (keepHint) {
                        // Board indices, not grid ones. All three are on the board, since their
                        // kinds matched a cell's.
                        m_hint.push_back(index);
                        m_hint.push_back(index + pattern.partner.dr * m_cols + pattern.partner.dc);
                        m_hint.push_back(index + o.dr * m_cols + o.dc);
                    }
                    return true;
                }
            }
        }
    }
    return false;
}
