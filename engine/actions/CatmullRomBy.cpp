/*
 * Creates the spline from duration and points; init supplies the tension.
 */
#include "engine/actions/CatmullRomBy.h"

namespace ze {

CatmullRomBy* CatmullRomBy::create(float duration, PointArray* points)
{
    return createAndInit<CatmullRomBy>(duration, points);
}

}  // namespace ze
