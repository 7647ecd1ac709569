/*
 * Runs a curve of fixed points through the relative BezierBy code. Each start rewrites m_config
 * from m_absolute, so clone copies m_absolute, which stays as given.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace ze {

BezierTo* BezierTo::create(float duration, const BezierConfig& config)
{
    return createAndInit<BezierTo>(duration, config);
}

bool BezierTo::init(float duration, const BezierConfig& config)
{
    BezierBy::init(duration, config);
    m_absolute = config;
    return true;
}

BezierTo* BezierTo::clone() const
{
    return create(m_duration, m_absolute);
}

BezierBy* BezierTo::reverse() const
{
    return noReverse("BezierTo");
}

void BezierTo::startWithTarget(Node* target)
{
    // Must come first: it begins the track that start() is read from.
    BezierBy::startWithTarget(target);
    const Vec2& start = m_track.start();
    m_config.endPosition = m_absolute.endPosition - start;
    m_config.controlPoint_1 = m_absolute.controlPoint_1 - start;
    m_config.controlPoint_2 = m_absolute.controlPoint_2 - start;
}

void BezierTo::update(float t)
{
    // Ends on the given point itself, as start + (end - start) could round away from it.
    if (m_target && t == 1)
        m_track.placeAt(m_target, m_absolute.endPosition);
    else
        BezierBy::update(t);
}

}  // namespace ze
