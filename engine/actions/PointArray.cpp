/*
 * Keeps the points in a vector of its own; clones and reversals get copies, so adding a point to
 * one list leaves the others alone.
 */
#include "engine/actions/PointArray.h"

#include <algorithm>

namespace ze {

PointArray* PointArray::create(std::initializer_list<Vec2> points)
{
    return create(std::vector<Vec2>(points));
}

PointArray* PointArray::create(const std::vector<Vec2>& points)
{
    return createAndInit<PointArray>(points);
}

bool PointArray::init(const std::vector<Vec2>& points)
{
    m_points = points;
    return true;
}

Vec2 PointArray::getControlPointAtIndex(long index) const
{
    // Must come before the clamp: last would be -1, and std::clamp needs its low bound not above
    // its high one.
    if (m_points.empty())
        return Vec2();
    long last = static_cast<long>(m_points.size()) - 1;
    // With 4 points, index -1 reads point 0 and index 4 reads point 3.
    return m_points[static_cast<size_t>(std::clamp(index, 0L, last))];
}

PointArray* PointArray::clone() const
{
    return create(m_points);
}

PointArray* PointArray::reverse() const
{
    return create(std::vector<Vec2>(m_points.rbegin(), m_points.rend()));
}

}  // namespace ze
