#pragma once

#include "engine/actions/CardinalSplineBy.h"

namespace ze {

// The Catmull-Rom spline: a cardinal spline of tension 0.5.
class CatmullRomBy : public CardinalSplineBy {
public:
    static CatmullRomBy* create(float duration, PointArray* points);
    bool init(float duration, PointArray* points) { return CardinalSplineBy::init(duration, points, 0.5f); }

    CatmullRomBy* clone() const override { return create(m_duration, m_points.get()); }
};

}  // namespace ze
