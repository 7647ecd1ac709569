#pragma once

#include "Tools/FirstLoginBot.h"
#include "engine/math/Vec2.h"

// The bot's part on the title screen, as a player heading for the levels: when a first-time guide
// is on show it taps the guide's button, otherwise the map button; a map button that led nowhere
// (the host said no, or the map is not in the build) is tried again only after a pause.
class TitleBot {
public:
    static constexpr float kThinkSeconds = 0.35f;
    static constexpr float kRetrySeconds = 3;

    // Advances the bot by dt; true when it wants a tap at the screen point at.
    bool choose(float dt, ze::Vec2& at);

private:
    float m_idle = 0;
    float m_sinceMapTap = kRetrySeconds;
    FirstLoginBot m_firstLogin;
};
