#pragma once

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// A bot's finger on the real touch path: it presses the middle of a button and lifts on the
// bot's next tick, each press with a touch id of its own from the bot's range.
class BotFinger {
public:
    explicit BotFinger(int firstTouchId) : m_touchId(firstTouchId) {}

    void press(ze::Node* button);
    // Lifts the finger if a press holds it down; true when it did, which spends the bot's tick.
    bool liftIfDown();

private:
    ze::Vec2 m_at;
    int m_touchId;
    bool m_down = false;
};
