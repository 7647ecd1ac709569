#pragma once

#include "engine/actions/CardinalSplineTo.h"

namespace ze {

// A cardinal spline whose control points are relative to the target's start.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, PointArray* points, float tension);

    CardinalSplineBy* clone() const override;
    CardinalSplineBy* reverse() const override;

    // The points of the same path walked backwards, relative to where it ends.
    static PointArray* reversedRelative(const PointArray& points);

protected:
    void place(const Vec2& splinePoint) override;
};

}  // namespace ze
