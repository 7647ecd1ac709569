/*
 * Runs the rules of a match-three grid: it finds groups of equal fruits, marks their cells, turns
 * one cell of a larger group into a combo tile, removes what is marked and refills columns.
 * check() gathers the cells of a run in m_workLists and passes them through handleRun() to
 * handleGroup(), which calls mark(). Marking a combo tile fires it at once, and firing runs
 * removeMarked() itself, so removals can happen in the middle of a scan. Removal only empties
 * kinds; settleColumn() must follow, column by column, to drop and replace the fruits.
 */
#include "Board/Board.h"

#include <algorithm>
#include <initializer_list>

#include "Board/BoardListener.h"
#include "engine/base/Random.h"

namespace {

constexpr int kWorkLists = 8;

struct Step {
    int dc;
    int dr;
};

// comboTile is reported for the cell that becomes the tile, firstRemoved for the first other cell
// of the group.
struct GroupScores {
    int combo;
    int comboTile;
    int firstRemoved;
};

// Expects a group of four or more; every size from six up shares the last result.
GroupScores groupScores(int count)
{
    if (count == 4)
        return {COMBO_ROW, 108, 80};
    if (count == 5)
        return {COMBO_CROSS, 380, 215};
    return {COMBO_AREA, 600, 360};
}

}  // namespace

// Negative sizes are clamped before the cell count is formed, since they would turn into a huge
// size_t. m_moves gets the clamped members, which are declared, and so initialised, before it.
Board::Board(int cols, int rows)
    : m_cols(std::max(cols, 0)), m_rows(std::max(rows, 0)),
      m_cells(static_cast<size_t>(m_cols) * static_cast<size_t>(m_rows)), m_moves(m_cols, m_rows)
{
    // A run can span the whole row and needs one list per cell, so there are never fewer lists
    // than columns.
    m_workLists.resize(static_cast<size_t>(std::max(kWorkLists, m_cols)));
    for (auto& list : m_workLists)
        list.reserve(static_cast<size_t>(std::max(m_cols, m_rows)));
    m_marked.reserve(m_cells.size());
}

// --- match scan -------------------------------------------------------------------------------

bool Board::check()
{
    const unsigned removalsBefore = m_removalRuns;
    clearWorkLists(static_cast<int>(m_workLists.size()));
    for (int r = 0; r < m_rows; ++r) {
        const int rowStart = r * m_cols;
        // A run of one or two cells counts only with a vertical run through one of its cells:
        // the common case of none is settled here, without the work lists.
        auto closeRun = [&](int from, int to) {
            if (to - from < 3) {
                bool vertical = false;
                for (int c = from; c < to && !vertical; ++c)
                    vertical = inVerticalRun(rowStart + c, r);
                if (!vertical)
                    return;
            }
            handOverRun(r, from, to);
        };
        // A run is closed when the next kind (or the row's end) is reached; kinds are read as
        // the scan passes, since a combo fired by the handler changes the board.
        int runStart = 0;
        int previous = -1;
        for (int c = 0; c < m_cols; ++c) {
            const int kind = m_cells[static_cast<size_t>(rowStart + c)].kind;
            if (c > 0 && kind != previous) {
                closeRun(runStart, c);
                runStart = c;
            }
            previous = kind;
        }
        // The last run has no following kind to close it. With no columns this is the empty run
        // 0..0, which closeRun drops.
        closeRun(runStart, m_cols);
    }
    if (m_marked.empty()) {
        // A combo fired by the scan has already run its own removal.
        return m_removalRuns != removalsBefore;
    }
    removeMarked();
    return true;
}

// Hands the run of cells [from, to) of the row to the vertical extension and the group handler.
void Board::handOverRun(int row, int from, int to)
{
    // List i begins with the run's i-th cell; whatever follows it in that list is the cell's
    // column part.
    const int n = to - from;
    for (int i = 0; i < n; ++i)
        m_workLists[static_cast<size_t>(i)].push_back(row * m_cols + from + i);
    handleRun(n);
    clearWorkLists(n);
}

// Only the first used lists are emptied, as a run of n cells fills no others; clear() keeps their
// capacity for the next run.
void Board::clearWorkLists(int used)
{
    for (int i = 0; i < used; ++i)
        m_workLists[static_cast<size_t>(i)].clear();
}

// Turns the collected run into groups. A row of three whose middle cell has two equal fruits above
// it counts 3 + 2 = 5 and is handled as one group over lists 0..2. A single cell with two equal
// fruits above it counts 1 + 2 = 3.
void Board::handleRun(int n)
{
    if (n <= 0)
        return;
    auto extend = [this](int i) {
        const int index = m_workLists[static_cast<size_t>(i)][0];
        const int row = index / m_cols;
        return inVerticalRun(index, row) ? extendVertically(index % m_cols, row, i) : 0;
    };
    // Groups of one or two cells do nothing in the handler, so they are not handed to it.
    auto handle = [this](int count, int first, int end) {
        if (count >= 3)
            handleGroup(count, first, end);
    };
    if (n == 1) {
        handle(1 + extend(0), 0, 1);
    } else if (n == 2) {
        // Two equal fruits are no match together: each one counts only with its own column.
        handle(1 + extend(0), 0, 1);
        handle(1 + extend(1), 1, 2);
    } else {
        int count = n;
        for (int i = 0; i < n; ++i)
            count += extend(i);
        handle(count, 0, n);
    }
}

int Board::extendVertically(int col, int row, int listIndex)
{
    const BoardCell* cell = at(col, row);
    if (!cell || cell->kind == EMPTY || listIndex < 0 || listIndex >= workListCount())
        return 0;
    const int index = row * m_cols + col;
    if (!inVerticalRun(index, row))
        return 0;
    const int kind = cell->kind;
    auto indexBy = [&](int offset) { return index + offset * m_cols; };
    // With equal fruits in rows 1 to 4 and the cell in row 3, below becomes 2 and above 1; the
    // list gains rows 2, 1 and 4, and 3 is returned. The cell itself is neither appended nor
    // counted, because the caller already holds it.
    int below = 0;
    while (row - below > 0 && m_cells[static_cast<size_t>(indexBy(-(below + 1)))].kind == kind)
        ++below;
    int above = 0;
    while (row + above + 1 < m_rows && m_cells[static_cast<size_t>(indexBy(above + 1))].kind == kind)
        ++above;
    auto& list = m_workLists[static_cast<size_t>(listIndex)];
    for (int d = 1; d <= below; ++d)
        list.push_back(indexBy(-d));
    for (int d = 1; d <= above; ++d)
        list.push_back(indexBy(d));
    return below + above;
}

bool Board::inHorizontalRun(int col, int row) const
{
    const BoardCell* cell = at(col, row);
    if (!cell || !isFruitKind(cell->kind))
        return false;
    const int k = cell->kind;
    const bool left = isKindEqual(col - 1, row, k);
    const bool right = isKindEqual(col + 1, row, k);
    // The cell may be at either end of a run or in its middle: both neighbours, or two in a row on
    // one side, are enough.
    return (left && (isKindEqual(col - 2, row, k) || right)) || (right && (left || isKindEqual(col + 2, row, k)));
}

// --- removal and combos -----------------------------------------------------------------------

void Board::handleGroup(int count, int first, int end)
{
    if (count < 3)
        return;
    first = std::max(first, 0);
    end = std::min(end, workListCount());

    // A group whose column part also belongs to a row of its own, or is already taken, is left alone.
    for (int li = first; li < end; ++li) {
        const auto& list = m_workLists[static_cast<size_t>(li)];
        if (list.size() < 2)
            break;
        // Element 0 is the row cell itself, so the test starts at 1. A column of three is met
        // again in each of its rows; after the first visit its other cells are marked, and the
        // later visits end here instead of scoring it again.
        for (size_t j = 1; j < list.size(); ++j) {
            const int index = list[j];
            if (inHorizontalRun(index % m_cols, index / m_cols) || m_cells[static_cast<size_t>(index)].marked)
                return;
        }
    }

    if (count == 3) {
        int walked = 0;
        for (int li = first; li < end; ++li) {
            const auto& list = m_workLists[static_cast<size_t>(li)];
            if (list.empty())
                break;
            for (size_t j = 0; j < list.size(); ++j) {
                const int index = list[j];
                // Read before mark(), which may fire a combo tile and empty this cell.
                const int kind = m_cells[static_cast<size_t>(index)].kind;
                mark(index % m_cols, index / m_cols);
                // A group of three scores once, at its second cell.
                if (++walked == 2 && m_listener)
                    m_listener->scored(index % m_cols, index / m_cols, 54, kind);
            }
        }
        return;
    }

    const int choices = count == 4 ? 4 : count == 5 ? 5 : count;
    // The factor 0.99 keeps the index below the group size even for a fraction of 1: for four
    // cells 1 * 4 * 0.99 = 3.96 gives index 3.
    const int comboIndex = static_cast<int>(ze::Random::fraction() * choices * 0.99);
    const GroupScores scores = groupScores(count);
    int i = 0;
    bool firstMarked = true;
    for (int li = first; li < end; ++li) {
        const auto& list = m_workLists[static_cast<size_t>(li)];
        if (list.empty())
            break;
        for (size_t j = 0; j < list.size(); ++j, ++i) {
            const int index = list[j];
            const int col = index % m_cols;
            const int row = index / m_cols;
            BoardCell& cell = m_cells[static_cast<size_t>(index)];
            const int kind = cell.kind;
            // i runs on across the lists, so comboIndex picks one cell of the whole group. That
            // cell is not marked and survives the removal. Column parts add at least two cells, so
            // a group of four is purely a row (lists of one) or purely a column (one list of
            // four).
            if (i == comboIndex) {
                // A four from a column clears a row, one from a row clears a column.
                const int combo = count == 4 && list.size() <= 2 ? COMBO_COLUMN : scores.combo;
                if (kind != EMPTY) {
                    cell.combo = combo;
                    if (m_listener)
                        m_listener->comboTileMade(col, row, combo, kind);
                }
                if (m_listener)
                    m_listener->scored(col, row, scores.comboTile, kind);
            } else {
                mark(col, row);
                if (firstMarked && m_listener)
                    m_listener->scored(col, row, scores.firstRemoved, kind);
                firstMarked = false;
            }
        }
    }
}

// Cells off the board and cells already marked are ignored, so callers need not check bounds or
// overlaps. The flag is set before the combo fires: two combo tiles in reach of each other would
// otherwise set each other off without end.
void Board::mark(int col, int row)
{
    BoardCell* cell = at(col, row);
    if (!cell || cell->marked)
        return;
    cell->marked = true;
    m_marked.push_back(row * m_cols + col);
    if (cell->combo > 0)
        fireCombo(col, row, cell->combo);
}

void Board::fireCombo(int col, int row, int combo)
{
    const BoardCell* centre = at(col, row);
    // Kept now, because a combo tile reached by the marks below runs its own removal, which can
    // empty this cell before the listener is told.
    const int kind = centre ? centre->kind : EMPTY;
    // Marks from the cell's neighbour in each direction outwards to the edge of the board.
    auto markOutwards = [&](std::initializer_list<Step> directions) {
        for (const Step& dir : directions)
            for (int d = 1; at(col + dir.dc * d, row + dir.dr * d); ++d)
                mark(col + dir.dc * d, row + dir.dr * d);
    };

    switch (combo) {
    case COMBO_ROW:
        mark(col, row);
        markOutwards({{-1, 0}, {1, 0}});
        break;
    case COMBO_COLUMN:
        mark(col, row);
        markOutwards({{0, -1}, {0, 1}});
        break;
    case COMBO_CROSS:
        mark(col, row);
        markOutwards({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
        break;
    case COMBO_AREA:
        // The four mirrored quadrants cover the 5 x 5 block around the cell; their shared axes are
        // marked once. In a corner of a large enough board 9 cells remain, as mark() drops the
        // rest.
        for (int i = 0; i <= 2; ++i) {
            for (int j = 0; j <= 2; ++j) {
                mark(col + i, row + j);
                mark(col - i, row - j);
                mark(col + i, row - j);
                mark(col - i, row + j);
            }
        }
        break;
    default:
        break;
    }

    // A cell that was already empty when fired is not reported, but the removal still runs.
    if (isFruitKind(kind) && m_listener)
        m_listener->comboFired(col, row, combo, kind);
    // Takes everything in m_marked, including cells a group had marked before it reached this
    // tile.
    removeMarked();
}

bool Board::fireAllCombos()
{
    bool fired = false;
    for (int c = 0; c < m_cols; ++c) {
        for (int r = 0; r < m_rows; ++r) {
            const int combo = at(c, r)->combo;
            if (combo != COMBO_NONE) {
                fireCombo(c, r, combo);
                fired = true;
            }
        }
    }
    return fired;
}

// Counts as a run even with nothing marked. Only kind is reset here: combo and marked stay in the
// cell, and a fresh cell from settleColumn() replaces them.
void Board::removeMarked()
{
    const int n = static_cast<int>(m_marked.size());
    ++m_removalRuns;
    if (m_listener)
        m_listener->removalStarted(n);
    for (int i = 0; i < n; ++i) {
        const int index = m_marked[static_cast<size_t>(i)];
        BoardCell& cell = m_cells[static_cast<size_t>(index)];
        // The listener must hear of the cell while it still holds its kind.
        if (m_listener)
            m_listener->cellRemoved(index % m_cols, index / m_cols, cell.kind);
        cell.kind = EMPTY;
    }
    if (m_listener)
        m_listener->removalFinished(n, m_reshuffling);
    m_marked.clear();
    // Cleared only after removalFinished() has passed it on, so the next removal is an ordinary
    // one.
    m_reshuffling = false;
}

// --- gravity, refill and reshuffle ---------------------------------------------------------------

int Board::settleColumn(int col, std::vector<CellFall>& falls)
{
    if (col < 0 || col >= m_cols)
        return 0;
    // Example with five rows, bottom up A, empty, B, empty, C: B falls from 2 to 1, C from 4 to 2,
    // and the gap ends at 2. The new fruits enter at rows 5 and 6 and land in 3 and 4, so each
    // falls by the size of the gap.
    int gap = 0;
    for (int r = 0; r < m_rows; ++r) {
        const BoardCell& cell = m_cells[static_cast<size_t>(r * m_cols + col)];
        if (cell.kind == EMPTY) {
            ++gap;
        } else if (gap > 0) {
            falls.push_back({col, r, r - gap, false});
            // Going upwards, the target row has already been read, so no fruit is lost. The whole
            // cell is copied, and a combo tile keeps its combo. The old copy above is overwritten
            // by a later fall or by the refill.
            m_cells[static_cast<size_t>((r - gap) * m_cols + col)] = cell;
        }
    }
    for (int i = 0; i < gap; ++i) {
        const int kind = nextKind(col, i);
        const int row = m_rows + i - gap;
        falls.push_back({col, m_rows + i, row, true});
        m_cells[static_cast<size_t>(row * m_cols + col)] = BoardCell{kind, COMBO_NONE, false};
    }
    return gap;
}

int Board::nextKind(int col, int index)
{
    if (m_kindSource)
        return m_kindSource(col, index);
    // Gives 1 to 7: a fraction of 0 yields 1, and even a fraction of 1 yields 7.93, cut to 7.
    return static_cast<int>(1 + ze::Random::fraction() * 7 * 0.99);
}

bool Board::reshuffle()
{
    // Set before marking, since a combo tile met on the way removes cells at once. The other marks
    // wait in m_marked until check() removes them.
    m_reshuffling = true;
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            mark(c, r);
    return check();
}
