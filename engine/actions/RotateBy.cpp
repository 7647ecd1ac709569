/*
 * Records the rotation at the start and sets that plus a share of the delta on each update. Since
 * the value is absolute, rotations set by others during the run are overwritten.
 */
#include "engine/actions/RotateBy.h"

#include "engine/scene/Node.h"

namespace ze {

RotateBy* RotateBy::create(float duration, float deltaAngle)
{
    return createAndInit<RotateBy>(duration, deltaAngle);
}

bool RotateBy::init(float duration, float deltaAngle)
{
    initWithDuration(duration);
    m_delta = deltaAngle;
    return true;
}

RotateBy* RotateBy::clone() const
{
    return create(m_duration, m_delta);
}

RotateBy* RotateBy::reverse() const
{
    return create(m_duration, -m_delta);
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
}

void RotateBy::update(float t)
{
    // From 350 by 20, t = 0.5 gives 360; nothing is wrapped here.
    if (m_target)
        m_target->setRotation(m_start + m_delta * t);
}

}  // namespace ze
