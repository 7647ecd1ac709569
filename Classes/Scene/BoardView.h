#pragma once

#include <memory>
#include <vector>

#include "Scene/BoxTile.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

class Board;
struct CellFall;
class BoardViewHost;

namespace ze {
class Node;
}

// The board on screen: one BoxTile per cell of the board, the fruit sprites, their falls and the
// way removed fruits leave (hidden and disposed of, or handed to the scene for a goal's flight).
class BoardView : public ze::Ref {
public:
    explicit BoardView(std::shared_ptr<Board> board);
    ~BoardView() override;

    void setHost(BoardViewHost* host) { m_host = host; }
    std::vector<ze::RefPtr<BoxTile>>& tiles() { return m_tiles; }
    BoxTile* tileAt(int col, int row) const;

    // Moves the sprites as the board's cells moved and gives new fruits their sprites, falling in
    // from above the board.
    void showFalls(const std::vector<CellFall>& falls);
    // Lets the sprite fall by cells, one cell at a time, faster with each cell, bouncing on the last.
    void fall(ze::Node* sprite, int cells);
    // Falls still running.
    int fallCount() const { return m_falls; }
    // For a board whose sprites were all taken away: their falls will never land.
    void forgetFalls() { m_falls = 0; }
    bool isFallSoundPlayed() const { return m_fallSoundPlayed; }

    // Takes the sprite of a removed cell off it; a fall it was in never lands. Null without one.
    ze::Sprite* takeRemovedSprite(BoxTile& tile);
    // The removed fruit disappears now; its sprite and the cell's mark go a moment later.
    void dropFruit(BoxTile& tile, ze::Sprite* sprite);
    // The removed fruit goes to the scene, which flies it to its goal; the cell's mark goes a
    // moment later.
    void handOverFruit(BoxTile& tile, ze::Sprite* sprite);
    // Whether any fruit sprite runs an action.
    bool anyFruitActing() const;

private:
    void landed();

    std::shared_ptr<Board> m_board;
    std::vector<ze::RefPtr<BoxTile>> m_tiles;
    BoardViewHost* m_host = nullptr;
    int m_cols;
    int m_rows;
    int m_falls = 0;
    bool m_fallSoundPlayed = false;
};
