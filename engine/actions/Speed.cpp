/*
 * Forwards starting, stepping and stopping to one inner action, scaling only the time each step
 * passes on.
 */
#include "engine/actions/Speed.h"

#include "engine/base/Log.h"

namespace ze {

Speed* Speed::create(Action* action, float speed)
{
    return createAndInit<Speed>(action, speed);
}

bool Speed::init(Action* action, float speed)
{
    // clone, reverse, step and isDone use m_inner unchecked, so a null action is refused here.
    if (!action) {
        log("Speed: no action to run");
        return false;
    }
    m_inner = action;
    setSpeed(speed);
    return true;
}

void Speed::setSpeed(float speed)
{
    // NaN fails the comparison too and becomes 0.
    m_speed = speed > 0 ? speed : 0;
}

Speed* Speed::clone() const
{
    return create(m_inner->clone(), m_speed);
}

Speed* Speed::reverse() const
{
    Action* back = m_inner->reverse();
    return back ? create(back, m_speed) : nullptr;
}

void Speed::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void Speed::stop()
{
    m_inner->stop();
    Action::stop();
}

void Speed::step(float dt)
{
    m_inner->step(dt * m_speed);
}

}  // namespace ze
