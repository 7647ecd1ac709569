/*
 * Maps progress to one segment of the point list, evaluates the spline there and hands the result
 * to the virtual place, which subclasses override to change what the point is relative to. init
 * rejects an empty list, so update can count on at least one point.
 */
#include "engine/actions/CardinalSplineTo.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ze {

CardinalSplineTo* CardinalSplineTo::create(float duration, PointArray* points, float tension)
{
    return createAndInit<CardinalSplineTo>(duration, points, tension);
}

bool CardinalSplineTo::init(float duration, PointArray* points, float tension)
{
    if (!points || points->count() == 0) {
        log("CardinalSplineTo: needs at least one control point");
        return false;
    }
    initWithDuration(duration);
    m_points = points->clone();  // a private copy: the caller may go on editing theirs
    m_tension = tension;
    return true;
}

CardinalSplineTo* CardinalSplineTo::clone() const
{
    return create(m_duration, m_points.get(), m_tension);
}

CardinalSplineTo* CardinalSplineTo::reverse() const
{
    return create(m_duration, m_points->reverse(), m_tension);
}

void CardinalSplineTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_track.begin(target);
}

Vec2 CardinalSplineTo::pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension,
                               float t)
{
    float t2 = t * t;
    float t3 = t2 * t;
    // At t = 0 the weights are 0, 1, 0, 0 and at t = 1 they are 0, 0, 1, 0, so the curve meets p1
    // and p2 whatever the tension. Tension 1 makes s zero and drops both neighbours.
    float s = (1 - tension) / 2;
    float b1 = s * (-t3 + 2 * t2 - t);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

void CardinalSplineTo::update(float t)
{
    if (!m_target)
        return;
    long segments = static_cast<long>(m_points->count()) - 1;
    // A single point has no segment to walk, so the target is put on it at once.
    if (segments <= 0) {
        place(m_points->getControlPointAtIndex(0));
        return;
    }
    // The last segment also takes t = 1 (and any overshoot of an easing curve).
    float scaled = t * static_cast<float>(segments);
    // Four points make three segments: t = 0.5 scales to 1.5, giving p = 1 and local 0.5; t = 1
    // gives p = 2 and local 1.
    long p = std::clamp(static_cast<long>(std::floor(scaled)), 0L, segments - 1);
    float local = scaled - static_cast<float>(p);
    const PointArray& points = *m_points;
    place(pointAt(points.getControlPointAtIndex(p - 1), points.getControlPointAtIndex(p),
                  points.getControlPointAtIndex(p + 1), points.getControlPointAtIndex(p + 2), m_tension, local));
}

void CardinalSplineTo::place(const Vec2& splinePoint)
{
    m_track.placeAt(m_target, splinePoint);
}

}  // namespace ze
