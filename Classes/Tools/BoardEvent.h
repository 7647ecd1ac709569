#pragma once

#include <string_view>

// One call of the board to its scene (or one traced board step), as the stand-in saw it.
struct BoardEvent {
    // "score", "combo_effect", "burst", "combo_tile", "removal", or the operation's name (always a literal)
    std::string_view type;
    int col = -1;
    int row = -1;
    int points = 0;
    int kind = 0;
    int combo = 0;
    int count = 0;
    float value = 0;
};
