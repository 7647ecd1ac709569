/*
 * Reuses the spline evaluation of CardinalSplineTo and overrides place, so that the computed point
 * is taken as an offset from the start instead of a position.
 */
#include "engine/actions/CardinalSplineBy.h"

namespace ze {

CardinalSplineBy* CardinalSplineBy::create(float duration, PointArray* points, float tension)
{
    return createAndInit<CardinalSplineBy>(duration, points, tension);
}

CardinalSplineBy* CardinalSplineBy::clone() const
{
    return create(m_duration, m_points.get(), m_tension);
}

PointArray* CardinalSplineBy::reversedRelative(const PointArray& points)
{
    // Points (0, 0), (10, 0), (10, 5) become (0, 0), (0, -5), (-10, -5): last first, each minus
    // the old end.
    std::vector<Vec2> back;
    back.reserve(points.count());
    Vec2 end = points.getControlPointAtIndex(static_cast<long>(points.count()) - 1);
    for (auto it = points.getControlPoints().rbegin(); it != points.getControlPoints().rend(); ++it)
        back.push_back(*it - end);
    return PointArray::create(back);
}

CardinalSplineBy* CardinalSplineBy::reverse() const
{
    return create(m_duration, reversedRelative(*m_points), m_tension);
}

void CardinalSplineBy::place(const Vec2& splinePoint)
{
    m_track.place(m_target, splinePoint);
}

}  // namespace ze
