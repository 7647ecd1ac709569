#pragma once

#include "engine/base/RefPtr.h"

class GameBox;

// The end of a play: the result screen over the board, for a win after its celebration (the
// screen fades, the cheer plays with its bursts), for a loss at once.
class PlayEnding {
public:
    // Nothing when the result screen is already up.
    static void show(const ze::RefPtr<GameBox>& box, bool won);

private:
    static void celebrateWin(const ze::RefPtr<GameBox>& box);
    static void showResult(GameBox& box, int resultKind);
};
