/*
 * Tells touch listeners which phase is being delivered; the position travels separately in the
 * Touch.
 */
#pragma once

#include "engine/events/Event.h"
#include "engine/events/InputCodes.h"

namespace ze {

class EventTouch : public Event {
public:
    explicit EventTouch(TouchPhase phase) : Event(Type::Touch), m_phase(phase) {}
    TouchPhase getEventCode() const { return m_phase; }

private:
    TouchPhase m_phase;
};

}  // namespace ze
