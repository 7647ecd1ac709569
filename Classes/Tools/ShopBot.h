#pragma once

#include <cstdint>

#include "Tools/BotFinger.h"
#include "engine/base/Random.h"

namespace ze {
class Node;
}

// The player bot on the shop's dialogs: a gift or time bag is taken or closed now and then (a
// seeded draw; a free bag, or one without a close button, is always taken), the buy dialog buys
// when the gold covers it and closes otherwise, a mall is left again, and the exit dialog is
// answered with "stay" so the run goes on. Each by a touch on the real button.
class ShopBot {
public:
    static constexpr float kThinkSeconds = 0.9f;
    static constexpr double kTakeChance = 0.5;

    // Starts the bot afresh, its draws seeded by seed (its own, as ChallengeBot's).
    static void start(uint64_t seed);
    static void stop();

    void tick(float dt);

private:
    static ShopBot& bot();
    // The button the bot would press now, or null; what names it for the log.
    ze::Node* target(const char*& what);

    float m_idle = 0;
    BotFinger m_finger{5000};
    const ze::Node* m_decided = nullptr;  // the open offer the draw below was made for
    bool m_take = false;
    ze::SeededRandom m_random{0};
};
