#pragma once

#include "Tools/BotFinger.h"

class StartScene;
namespace ze {
class Node;
}

// The player bot on the reward dialogs: on the title it takes the daily award when offered and
// spins the free wheel (opening it once per visit of the title when a turn is ready); over a won
// level's result it picks a card of the lottery and leaves it without buying the rest. Each by a
// touch on the real button once it responds.
class RewardBot {
public:
    static constexpr float kThinkSeconds = 0.6f;

    // Starts the bot from the next frame on; stop takes it off the frame loop.
    static void start();
    static void stop();

    // Whether the bot has the title's attention: a reward dialog is open there, or it is about to
    // open the free wheel. The title bot waits meanwhile.
    static bool wantsTitle(const StartScene& title);
    // Whether a reward dialog lies over the result screen (the result's own buttons are covered).
    static bool coversResult(const ze::Node& result);

    void tick(float dt);

private:
    static RewardBot& bot();
    // The button the bot would press now, or null.
    ze::Node* target();
    ze::Node* titleTarget(StartScene& title);
    ze::Node* lotteryTarget(ze::Node& result);

    float m_idle = 0;
    BotFinger m_finger{4000};
    int m_picks = 0;
    const StartScene* m_wheelOpenedOn = nullptr;  // the title the bot last opened the wheel on
};
