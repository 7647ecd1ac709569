#pragma once

#include "engine/math/Vec2.h"

// The player bot on the level map: it reads the story pages, takes the level-1 guide and picks
// the current level, each by a touch on the real button, as a person would. It picks once on
// each map it sees; whatever the level opens over the map is left to the bot of that screen.
class MapAutoPlayer {
public:
    // Starts the bot from the next frame on; stop takes it off the frame loop.
    static void start();
    static void stop();

    void tick(float dt);

private:
    static MapAutoPlayer& bot();
    void touchAt(bool down);

    float m_idle = 0;
    bool m_touching = false;
    ze::Vec2 m_at;
    int m_touchId = 2000;
};
