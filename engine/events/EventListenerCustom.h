/*
 * Ties a callback to the name of a custom event, which serves as the listener ID that dispatch
 * matches on.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace ze {

class EventCustom;

// Hears the custom events of one name.
class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName, const std::function<void(EventCustom*)>& callback);

    bool checkAvailable() const override { return static_cast<bool>(m_callback); }
    // Calling an empty std::function throws std::bad_function_call, so checkAvailable() must hold
    // before this is used.
    void invoke(EventCustom* event) const { m_callback(event); }

private:
    EventListenerCustom(const std::string& eventName, const std::function<void(EventCustom*)>& callback)
        : EventListener(Type::Custom, eventName), m_callback(callback) {}

    std::function<void(EventCustom*)> m_callback;
};

}  // namespace ze
