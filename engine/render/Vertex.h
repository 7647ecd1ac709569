#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

namespace ze {

// One vertex as the renderer uploads it: design-space position, colour (premultiplied by the
// caller when the blend expects it), texture coordinate (0..1, v = 0 is the image's top row).
struct V2F_C4B_T2F {
    Vec2 position;
    Color4B color;
    float u = 0, v = 0;
};

// A quad drawn as the triangles (bl, br, tl) and (tl, br, tr).
struct Quad {
    V2F_C4B_T2F bl, br, tl, tr;
};

// A tint at an opacity as premultiplied-alpha blending expects it.
constexpr Color4B premultipliedColor(const Color3B& c, uint8_t opacity)
{
    return Color4B(uint8_t(c.r * opacity / 255), uint8_t(c.g * opacity / 255), uint8_t(c.b * opacity / 255), opacity);
}

}  // namespace ze
