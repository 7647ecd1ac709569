/*
 * Builds custom-event listeners on the heap and hands each out autoreleased, so whoever keeps one
 * must retain it.
 */
#include "engine/events/EventListenerCustom.h"

namespace ze {

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 const std::function<void(EventCustom*)>& callback)
{
    auto* listener = new EventListenerCustom(eventName, callback);
    listener->autorelease();
    return listener;
}

}  // namespace ze
