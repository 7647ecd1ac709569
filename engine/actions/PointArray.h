#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace ze {

// The control points of a spline.
class PointArray : public Ref {
public:
    static PointArray* create(std::initializer_list<Vec2> points = {});
    static PointArray* create(const std::vector<Vec2>& points);
    bool init(const std::vector<Vec2>& points);

    void addControlPoint(const Vec2& point) { m_points.push_back(point); }
    // Indices outside the list are clamped to its ends (a spline's neighbours of the end points).
    Vec2 getControlPointAtIndex(long index) const;
    size_t count() const { return m_points.size(); }
    const std::vector<Vec2>& getControlPoints() const { return m_points; }

    PointArray* clone() const;
    PointArray* reverse() const;  // the same points, last first

private:
    std::vector<Vec2> m_points;
};

}  // namespace ze
