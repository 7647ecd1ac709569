#pragma once

#include "engine/actions/CardinalSplineTo.h"

namespace ze {

// The Catmull-Rom spline: a cardinal spline of tension 0.5.
class CatmullRomTo : public CardinalSplineTo {
public:
    static CatmullRomTo* create(float duration, PointArray* points);
    bool init(float duration, PointArray* points) { return CardinalSplineTo::init(duration, points, 0.5f); }

    CatmullRomTo* clone() const override { return create(m_duration, m_points.get()); }
};

}  // namespace ze
