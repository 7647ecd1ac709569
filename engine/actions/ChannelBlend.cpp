/*
 * Blends in float, then rounds before clamping: 200 to 100 at t = 0.25 gives 175.
 */
#include "engine/actions/ChannelBlend.h"

#include <algorithm>
#include <cmath>

namespace ze {

uint8_t blendChannel(int from, int to, float t)
{
    float value = static_cast<float>(from) + static_cast<float>(to - from) * t;
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace ze
