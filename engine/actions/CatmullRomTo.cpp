/*
 * Creates the spline from duration and points; init supplies the tension.
 */
#include "engine/actions/CatmullRomTo.h"

namespace ze {

CatmullRomTo* CatmullRomTo::create(float duration, PointArray* points)
{
    return createAndInit<CatmullRomTo>(duration, points);
}

}  // namespace ze
