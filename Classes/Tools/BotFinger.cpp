/*
 * Sends a touch through the engine's event dispatcher in two steps: press puts it down at a
 * button's centre, and liftIfDown ends it later at the same point with the same id.
 */
#include "Tools/BotFinger.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

void BotFinger::press(ze::Node* button)
{
    const ze::Size size = button->getContentSize();
    m_at = button->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
    ++m_touchId;
    ze::Director::getInstance()->getEventDispatcher()->handleTouch(ze::TouchPhase::Began, m_touchId, m_at);
    m_down = true;
}

bool BotFinger::liftIfDown()
{
    if (!m_down)
        return false;
    ze::Director::getInstance()->getEventDispatcher()->handleTouch(ze::TouchPhase::Ended, m_touchId, m_at);
    m_down = false;
    return true;
}
