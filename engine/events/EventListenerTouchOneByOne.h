#pragma once

#include <functional>

#include "engine/events/EventListener.h"

namespace ze {

class Event;
class Touch;

// Touches one at a time. A listener that returns true from onTouchBegan claims the touch and
// then hears its moved, ended or cancelled phases; with swallowing on, a claimed touch does not
// reach the listeners below it.
class EventListenerTouchOneByOne : public EventListener {
public:
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { m_swallowTouches = swallow; }
    bool isSwallowTouches() const { return m_swallowTouches; }

    bool checkAvailable() const override { return static_cast<bool>(onTouchBegan); }

private:
    EventListenerTouchOneByOne() : EventListener(Type::TouchOneByOne, "__touch_one_by_one") {}

    bool m_swallowTouches = false;
};

}  // namespace ze
