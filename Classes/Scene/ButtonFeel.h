#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// The game's button feel: pressed, a button scales to its pressed scale; released, it goes back
// to its rest scale, plays the click and acts; cancelled, it only goes back to its rest scale.
class ButtonFeel {
public:
    static constexpr const char* kClickSound = "snd_button_clicked.ogg";

    // Wires button (a layout button); a node that is not a button is logged and left alone.
    static void wire(ze::Node* button, const ze::Vec2& pressedScale, float restScale, std::function<void()> onRelease);
    static void wire(ze::Node* button, float pressedScale, float restScale, std::function<void()> onRelease)
    {
        wire(button, ze::Vec2(pressedScale, pressedScale), restScale, std::move(onRelease));
    }
};
