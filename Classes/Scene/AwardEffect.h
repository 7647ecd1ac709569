#pragma once

// One award-time combo waiting for its effect: queued by the board, played by the play scene.
struct AwardEffect {
    float x;         // cell centre
    float y;
    int tag;         // 200 + the award index
    int kind;        // fruit kind
    float delay;     // seconds, award index x 0.03
    float rotation;  // 90 for a row clearer, 0 for a column clearer
};
