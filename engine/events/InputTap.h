#pragma once

#include <functional>
#include <string>

#include "engine/events/InputCodes.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/math/Vec2.h"

namespace ze {

// One input as the dispatchers acted on it, whoever handed it in (the platform, a script, a bot).
struct InputEvent {
    enum class Kind { Touch, Key, Text, EditKey };
    Kind kind = Kind::Touch;
    TouchPhase phase = TouchPhase::Began;  // Touch
    int touchId = 0;                        // Touch
    Vec2 point;                             // Touch, in design coordinates
    KeyCode key = KeyCode::Unknown;         // Key
    bool pressed = false;                   // Key
    std::string text;                       // Text
    TextEditKey editKey = TextEditKey::Backspace;  // EditKey
};

// The one place that sees every input the game acts on, so that a run can be recorded and played
// back through the same dispatch. Input dropped because input is off is not seen (handing it in
// again would be dropped too).
namespace InputTap {
// The observer is told of each input before it is dispatched; an empty one stops the tap.
void setObserver(std::function<void(const InputEvent&)> observer);
void report(const InputEvent& event);
}

}  // namespace ze
