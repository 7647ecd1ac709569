#include "Tools/BoardText.h"

#include <cstdio>
#include <sstream>

#include "Scene/GameBox.h"
#include "engine/scene/Sprite.h"

namespace {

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
        if (cell.combo < 0)
            return false;
    }
    return true;
}

std::string BoardText::formatToken(const BoardCell& cell)
{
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

void BoardText::load(GameBox& box, const std::vector<BoardCell>& cells)
{
    ze::Node* parent = box.scene ? box.scene->getSceneNode() : nullptr;
    for (int row = 0; row < box.rows; ++row) {
        for (int col = 0; col < box.cols; ++col) {
            const size_t index = static_cast<size_t>(row * box.cols + col);
            const BoardCell cell = index < cells.size() ? cells[index] : BoardCell();
            BoxTile* tile = box.tileAt(col, row);
            tile->value = cell.kind;
            tile->comboType = COMBO_NONE;
            tile->isReadyRemove = false;
            if (cell.kind != EMPTY && parent) {
                char name[32];
                std::snprintf(name, sizeof name, "f_s0/fruit_%d.png", cell.kind);
                tile->sprite = BoxTile::spriteWithFrame(name);
                tile->sprite->setPosition(tile->piexlPosition());
                parent->addChild(tile->sprite);
            }
            if (cell.combo != COMBO_NONE) {
                tile->changeToComboTile(cell.combo);
                tile->comboType = cell.combo;  // an empty cell keeps the letter it was given
            }
        }
    }
}

std::vector<std::string> BoardText::format(const GameBox& box)
{
    std::vector<std::string> out;
    for (int row = box.rows - 1; row >= 0; --row) {
        std::string line;
        for (int col = 0; col < box.cols; ++col) {
            const BoxTile* tile = box.tileAt(col, row);
            if (col > 0)
                line += ' ';
            line += formatToken(BoardCell{tile->value, tile->comboType});
        }
        out.push_back(line);
    }
    return out;
}
