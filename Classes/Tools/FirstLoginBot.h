#pragma once

#include <string>

#include "engine/math/Vec2.h"

class StartScene;
class UI_FirstloginLayer;

// The bot's part on the first login: it takes the opening guide, rolls the dice and presses
// "sure", and rolls again when the name it sent was taken.
class FirstLoginBot {
public:
    static constexpr float kThinkSeconds = 0.35f;

    // The first-login dialog open over title, or null.
    static UI_FirstloginLayer* dialogOf(StartScene* title);

    // Advances the bot by dt; true when it wants a tap at the screen point at.
    bool choose(UI_FirstloginLayer& dialog, float dt, ze::Vec2& at);

private:
    float m_idle = 0;
    std::string m_sent;  // the name "sure" was last pressed for
};
