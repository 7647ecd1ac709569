#pragma once

#include <cstdint>

namespace ze {

// The 8-bit channel value at t between from and to, rounded and kept within 0..255
// (easing curves may overshoot); exactly to at t = 1.
uint8_t blendChannel(int from, int to, float t);

}  // namespace ze
