/*
 * Creates autoreleased touch listeners; onTouchBegan must be set before the dispatcher accepts
 * one.
 */
#include "engine/events/EventListenerTouchOneByOne.h"

namespace ze {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create()
{
    auto* listener = new EventListenerTouchOneByOne();
    listener->autorelease();
    return listener;
}

}  // namespace ze
