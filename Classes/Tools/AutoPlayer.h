#pragma once

#include <cstdint>
#include <vector>

class GameScene;

// Starts the player bot: from the next frame on it plays through the real touch path: on the title
// it takes the first-time guides and goes for the map; in a play it chooses the best move it
// finds and uses props now and then. Every part of the bot starts afresh. Its few draws (take an
// offer or not) come from its own generators, seeded by seed: the game's generators see the same
// draws with the bot as without it, so a run the bot played can be played back without it.
void startAutoPlayer(uint64_t seed = 0);
// Stops the bot on every screen.
void stopAutoPlayer();

// One move the bot can make: drag the tile at (col, row) one cell by (dc, dr), or tap it (a combo
// tile) when dc and dr are 0.
struct AutoMove {
    int col = -1;
    int row = -1;
    int dc = 0;
    int dr = 0;
    int value = 0;  // how much the bot likes it; 0 means no move was found
};

// The bot's judgement of a board, kept apart from the touch driving so that it can be tested:
// every swap is tried on a copy of the grid; larger groups (combo tiles), goal fruits still
// wanted, and combo tiles ready to fire score higher.
class AutoPlayer {
public:
    // kinds[row * cols + col] fruit kinds, combos the same layout; goalKinds the fruit kinds of
    // the goals not yet met.
    static AutoMove bestMove(const std::vector<int>& kinds, const std::vector<int>& combos, int cols, int rows,
                             const std::vector<int>& goalKinds);
    static AutoMove bestMove(const GameScene& scene);
};
