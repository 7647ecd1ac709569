#pragma once

#include <cstdint>

#include "engine/base/Random.h"
#include "engine/math/Vec2.h"

class UI_AddtimeLayer;
class UI_ChallengeLayer;
namespace ze {
class Node;
}

// The player bot on the challenge screen and on the add-time offers of any play. On the screen it
// follows the first-time guides and starts the newest open type; when it cannot pay the start it
// goes back to the title. An add-time offer it accepts now and then (when it has the gold), or
// declines, by a seeded draw, so a run is repeatable.
class ChallengeBot {
public:
    static constexpr float kThinkSeconds = 0.5f;
    static constexpr double kAcceptShare = 0.5;

    explicit ChallengeBot(uint64_t seed = 0) : m_random(seed) {}

    // Starts the bot afresh from the next frame on, its draws seeded by seed (its own: the game's
    // generators see the same draws with the bot or without it); stop takes it off the frame loop.
    static void start(uint64_t seed);
    static void stop();

    void tick(float dt);

    // The button the bot presses next on screen, or null while it waits.
    static ze::Node* choose(const UI_ChallengeLayer& screen);
    // The button that answers offer: "sure" when accepting (and the gold is there), else "exit".
    static ze::Node* answer(const UI_AddtimeLayer& offer, bool accept);

private:
    static ChallengeBot& bot();
    void press(ze::Node* button);

    ze::SeededRandom m_random;
    float m_idle = 0;
    bool m_touching = false;
    ze::Vec2 m_at;
    int m_touchId = 3000;
};
