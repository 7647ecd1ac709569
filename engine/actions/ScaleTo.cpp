/*
 * Reads both scales at the start and takes each axis in a straight line to its own end value.
 */
#include "engine/actions/ScaleTo.h"

#include "engine/scene/Node.h"

namespace ze {

ScaleTo* ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return createAndInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY)
{
    initWithDuration(duration);
    m_endX = scaleX;
    m_endY = scaleY;
    return true;
}

ScaleTo* ScaleTo::clone() const
{
    return create(m_duration, m_endX, m_endY);
}

ScaleTo* ScaleTo::reverse() const
{
    return noReverse("ScaleTo");
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startX = target->getScaleX();
    m_startY = target->getScaleY();
}

void ScaleTo::update(float t)
{
    if (!m_target)
        return;
    // The end values are set directly, since the interpolation could miss them by a rounding
    // error. Any other t follows the line, even past the end: from 1 to 3, t = 1.1 gives 3.2.
    if (t == 1)
        m_target->setScale(m_endX, m_endY);
    else
        m_target->setScale(m_startX + (m_endX - m_startX) * t, m_startY + (m_endY - m_startY) * t);
}

}  // namespace ze
