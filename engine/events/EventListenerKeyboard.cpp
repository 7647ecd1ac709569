/*
 * Creates keyboard listeners, autoreleased and without callbacks; the caller sets those before
 * registering.
 */
#include "engine/events/EventListenerKeyboard.h"

namespace ze {

EventListenerKeyboard* EventListenerKeyboard::create()
{
    auto* listener = new EventListenerKeyboard();
    listener->autorelease();
    return listener;
}

}  // namespace ze
