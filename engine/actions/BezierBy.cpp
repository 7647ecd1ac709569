/*
 * Walks the target along a cubic curve whose points are offsets from where it stands when the
 * action starts. startWithTarget must run before update, because it begins m_track, and update
 * then turns progress into an offset with pointAt.
 */
#include "engine/actions/BezierBy.h"

#include "engine/scene/Node.h"

namespace ze {

BezierBy* BezierBy::create(float duration, const BezierConfig& config)
{
    return createAndInit<BezierBy>(duration, config);
}

bool BezierBy::init(float duration, const BezierConfig& config)
{
    initWithDuration(duration);
    m_config = config;
    return true;
}

BezierBy* BezierBy::clone() const
{
    return create(m_duration, m_config);
}

BezierBy* BezierBy::reverse() const
{
    // The same curve walked from its end: the control points swap, seen from the end.
    BezierConfig back;
    // With end (100, 0) and control points (20, 50) and (80, 50), the reverse ends at (-100, 0)
    // through (-20, 50) and (-80, 50).
    back.endPosition = -m_config.endPosition;
    back.controlPoint_1 = m_config.controlPoint_2 - m_config.endPosition;
    back.controlPoint_2 = m_config.controlPoint_1 - m_config.endPosition;
    return create(m_duration, back);
}

void BezierBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_track.begin(target);
}

Vec2 BezierBy::pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t)
{
    // The four weights add up to 1; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8.
    float u = 1 - t;
    return p0 * (u * u * u) + p1 * (3 * t * u * u) + p2 * (3 * t * t * u) + p3 * (t * t * t);
}

void BezierBy::update(float t)
{
    if (!m_target)
        return;
    if (t == 1)
        m_track.placeAt(m_target, m_track.start() + m_config.endPosition);
    else
        m_track.place(m_target, pointAt(Vec2(), m_config.controlPoint_1, m_config.controlPoint_2,
                                        m_config.endPosition, t));
}

}  // namespace ze
