#pragma once

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/InputCodes.h"

namespace ze {

class Event;

// Key presses and releases. Every keyboard listener hears every key, top-most first, until
// one calls stopPropagation() on the event.
class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;

    bool checkAvailable() const override { return onKeyPressed || onKeyReleased; }

private:
    EventListenerKeyboard() : EventListener(Type::Keyboard, "__keyboard") {}
};

}  // namespace ze
