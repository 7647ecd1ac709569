/*
 * Carries one key press or release to the keyboard listeners; key and direction are fixed at
 * construction and only read afterwards.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/InputCodes.h"

namespace ze {

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), m_key(key), m_pressed(pressed) {}
    KeyCode getKeyCode() const { return m_key; }
    bool isPressed() const { return m_pressed; }

private:
    KeyCode m_key;
    bool m_pressed;
};

}  // namespace ze
