/*
 * Builds, chains and inverts 2D affine maps and takes bounding boxes through them.
 */
#include "engine/math/AffineTransform.h"

#include <algorithm>
#include <cmath>

namespace ze {

AffineTransform AffineTransform::rotationClockwiseDegrees(float degrees)
{
    // Clockwise on screen with y up: a positive angle turns +x towards -y.
    double radians = -degrees * M_PI / 180.0;
    // For 90 degrees cs is about 0 and sn is -1, so (1, 0) maps to about (0, -1).
    float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    return {cs, sn, -sn, cs, 0, 0};
}

Rect AffineTransform::applyToRect(const Rect& r) const
{
    // All four corners are mapped, since a rotation or a negative scale can make a different one
    // the extreme.
    Vec2 p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                 apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (const Vec2& q : p) {
        minX = std::min(minX, q.x); maxX = std::max(maxX, q.x);
        minY = std::min(minY, q.y); maxY = std::max(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

AffineTransform AffineTransform::concat(const AffineTransform& t) const
{
    // The first two rows are this map's axes put through t without its offset; the last is this
    // offset mapped by t in full.
    return {a * t.a + b * t.c,          a * t.b + b * t.d,
            c * t.a + d * t.c,          c * t.b + d * t.d,
            tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

AffineTransform AffineTransform::inverse() const
{
    float det = a * d - b * c;
    // A map that flattens the plane, such as a scale by 0, has no inverse; identity avoids
    // dividing by zero.
    if (det == 0)
        return identity();
    float inv = 1.0f / det;
    return {d * inv, -b * inv, -c * inv, a * inv, (c * ty - d * tx) * inv, (b * tx - a * ty) * inv};
}

}  // namespace ze
