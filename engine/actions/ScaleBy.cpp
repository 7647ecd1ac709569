/*
 * Turns factors into end scales once the start scale is known, and leaves the interpolation to
 * ScaleTo. The factors are stored apart because the end scales are overwritten at each start,
 * while clones and reversals need the factors.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ze {

ScaleBy* ScaleBy::create(float duration, float factor)
{
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY)
{
    return createAndInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY)
{
    ScaleTo::init(duration, factorX, factorY);
    m_factorX = factorX;
    m_factorY = factorY;
    return true;
}

ScaleBy* ScaleBy::clone() const
{
    return create(m_duration, m_factorX, m_factorY);
}

ScaleBy* ScaleBy::reverse() const
{
    if (m_factorX == 0 || m_factorY == 0) {
        log("ScaleBy: a scale by zero has no reverse");
        return nullptr;
    }
    // Factors 2 and 4 become 0.5 and 0.25.
    return create(m_duration, 1 / m_factorX, 1 / m_factorY);
}

void ScaleBy::startWithTarget(Node* target)
{
    ScaleTo::startWithTarget(target);
    // Needs the start scale read by the base call: 1.5 with factor 2 ends at 3.
    m_endX = m_startX * m_factorX;
    m_endY = m_startY * m_factorY;
}

}  // namespace ze
