/*
 * Converts between a board's cells and rows of text. Text lists the top row first while cells run
 * from the bottom row up, so parse and format both reverse the rows. parse fills a separate list,
 * which load then copies into a board, so text that fails to parse need not touch the board.
 */
#include "Tools/BoardText.h"

#include <cstdio>
#include <sstream>

#include "Board/Board.h"

namespace {

// Indexed by combo value, so the letters must stay in the order of the COMBO_ constants.
constexpr char kComboLetters[] = {'\0', 'r', 'c', 'x', 'a'};

int comboOfLetter(char letter)
{
    for (int combo = COMBO_ROW; combo <= COMBO_AREA; ++combo)
        if (kComboLetters[combo] == letter)
            return combo;
    return -1;
}

}  // namespace

bool BoardText::parseToken(const std::string& token, BoardCell& cell)
{
    if (token.empty() || token.size() > 2 || token[0] < '0' || token[0] > '7')
        return false;
    cell.kind = token[0] - '0';
    cell.combo = COMBO_NONE;
    if (token.size() == 2) {
        cell.combo = comboOfLetter(token[1]);
        // By now the kind is written and the combo is -1, so a caller must drop the cell on false.
        if (cell.combo < 0)
            return false;
    }
    return true;
}

std::string BoardText::formatToken(const BoardCell& cell)
{
    // One character holds the kind, so it must be a single digit; parseToken reads back only 0 to
    // 7.
    std::string token(1, static_cast<char>('0' + cell.kind));
    if (cell.combo >= COMBO_ROW && cell.combo <= COMBO_AREA)
        token += kComboLetters[cell.combo];
    return token;
}

bool BoardText::parse(const std::vector<std::string>& rowsTopFirst, int cols, int rows, std::vector<BoardCell>& cells,
                      std::string& error)
{
    if (static_cast<int>(rowsTopFirst.size()) != rows) {
        error = "expected " + std::to_string(rows) + " rows, got " + std::to_string(rowsTopFirst.size());
        return false;
    }
    cells.assign(static_cast<size_t>(cols * rows), BoardCell());
    for (int line = 0; line < rows; ++line) {
        const int row = rows - 1 - line;
        std::istringstream in(rowsTopFirst[static_cast<size_t>(line)]);
        std::vector<std::string> tokens;
        for (std::string token; in >> token;)
            tokens.push_back(token);
        if (static_cast<int>(tokens.size()) != cols) {
            error = "row " + std::to_string(row) + ": expected " + std::to_string(cols) + " tokens, got " +
                    std::to_string(tokens.size());
            return false;
        }
        for (int col = 0; col < cols; ++col) {
            const std::string& token = tokens[static_cast<size_t>(col)];
            if (!parseToken(token, cells[static_cast<size_t>(row * cols + col)])) {
                error = "row " + std::to_string(row) + ", column " + std::to_string(col) + ": unknown token \"" + token + "\"";
                return false;
            }
        }
    }
    return true;
}

void BoardText::load(Board& board, const std::vector<BoardCell>& cells)
{
    std::vector<BoardCell>& grid = board.cells();
    // The grid keeps its own size, so surplus cells in the list are ignored.
    for (size_t i = 0; i < grid.size(); ++i) {
        // An empty cell keeps the combo letter it was given.
        const BoardCell cell = i < cells.size() ? cells[i] : BoardCell();
        grid[i] = BoardCell{cell.kind, cell.combo, false};
    }
}

std::vector<std::string> BoardText::format(const Board& board)
{
    std::vector<std::string> out;
    for (int row = board.rows() - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < board.cols(); ++col) {
            const BoardCell* cell = board.at(col, row);
            if (col > 0)
                line += ' ';
            line += formatToken(BoardCell{cell->kind, cell->combo});
        }
        out.push_back(line);
    }
    return out;
}
