#pragma once

#include "Tools/BotFinger.h"

namespace ze {
class Node;
}

// The player bot on the play dialogs: on the gates dialog it presses start, on the result screen
// "next" (the next level after a win, the same level again after a loss), each by a touch on the
// real button once the button responds, and it logs every result it moves on from.
class DialogBot {
public:
    static constexpr float kThinkSeconds = 0.6f;

    // Starts the bot from the next frame on; stop takes it off the frame loop.
    static void start();
    static void stop();

    void tick(float dt);

private:
    static DialogBot& bot();
    // The button the bot would press now, or null; what names it for the log.
    ze::Node* target(const char*& what) const;

    float m_idle = 0;
    BotFinger m_finger{3000};
};
