#pragma once

#include "engine/math/Rect.h"
#include "engine/math/Vec2.h"

namespace ze {

// A 2D affine map: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static constexpr AffineTransform identity() { return {}; }
    static AffineTransform translation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotationClockwiseDegrees(float degrees);

    constexpr Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Rect applyToRect(const Rect& r) const;  // the bounding box of the mapped rectangle

    // this followed by then: (then ∘ this)(p) = then.apply(this->apply(p)).
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform inverse() const;
    bool operator==(const AffineTransform& o) const
    {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
};

}  // namespace ze
