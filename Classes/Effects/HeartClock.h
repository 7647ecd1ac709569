#pragma once

#include <functional>

namespace ze {
class Node;
}

// The heart and wheel clocks that run across screens: hearts come back one per two minutes up to
// a full set, a free prize-wheel turn comes after ten minutes of play, and the hearts earned while
// the game was closed are credited when the title opens. The clocks live in the session
// (heartTimer, wheelTimer) and are mirrored into the profile on every tick.
class HeartClock {
public:
    static constexpr float kSecondsPerHeart = 120;
    static constexpr int kClockHearts = 25;         // the clock refills up to this many hearts
    static constexpr float kFullHeartTimer = 3000;  // kClockHearts * kSecondsPerHeart
    static constexpr float kWheelSeconds = 600;     // time to a free prize-wheel turn
    static constexpr const char* kTickKey = "LoadScene::UpdateTime";  // the schedule of tick

    // One tick of dt seconds: refills hearts from heartTimer, runs the wheel clock, stamps the
    // profile with the local date and time and saves it.
    static void tick(float dt);
    // Starts the tick every interval seconds on screen from the saved clock: the session's timer
    // may be left over from another screen or never loaded in this run.
    static void start(ze::Node* screen, float interval);
    // Credits the hearts earned while the game was closed (all of them on a new calendar day),
    // then starts the 1-second tick on title (when given), stamps the time and saves. afterTick
    // runs right after each of the title's ticks, so what shows the clocks changes with them.
    static void creditOnOpening(ze::Node* title, std::function<void()> afterTick = {});
};
