/*
 * Picks the shorter turn at the start, follows it, and sets the given angle itself at the end.
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace ze {

RotateTo* RotateTo::create(float duration, float angle)
{
    return createAndInit<RotateTo>(duration, angle);
}

bool RotateTo::init(float duration, float angle)
{
    initWithDuration(duration);
    m_angle = angle;
    return true;
}

RotateTo* RotateTo::clone() const
{
    return create(m_duration, m_angle);
}

RotateTo* RotateTo::reverse() const
{
    return noReverse("RotateTo");
}

void RotateTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_start = target->getRotation();
    // fmod keeps the sign, so both sides need correcting: from 350 to 10 it gives -340, which
    // becomes 20.
    m_delta = std::fmod(m_angle - m_start, 360.0f);
    if (m_delta > 180)
        m_delta -= 360;
    else if (m_delta < -180)
        m_delta += 360;
}

void RotateTo::update(float t)
{
    // In that example the turn runs towards 370, then the end sets 10, the same direction.
    if (m_target)
        m_target->setRotation(t == 1 ? m_angle : m_start + m_delta * t);
}

}  // namespace ze
