#pragma once

#include <cstdint>

namespace ze {

// A source/destination blend factor pair, with the GL enum values so that it needs no GL header.
struct BlendFunc {
    enum Factor : uint32_t {
        ZERO = 0,
        ONE = 1,
        SRC_COLOR = 0x0300,
        ONE_MINUS_SRC_COLOR = 0x0301,
        SRC_ALPHA = 0x0302,
        ONE_MINUS_SRC_ALPHA = 0x0303,
        DST_ALPHA = 0x0304,
        ONE_MINUS_DST_ALPHA = 0x0305,
        DST_COLOR = 0x0306,
        ONE_MINUS_DST_COLOR = 0x0307,
    };
    uint32_t src = ONE;
    uint32_t dst = ONE_MINUS_SRC_ALPHA;

    constexpr bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
    constexpr bool operator!=(const BlendFunc& o) const { return !(*this == o); }

    // Textures are premultiplied on load, so this is the default for everything drawn.
    static constexpr BlendFunc alphaPremultiplied() { return {ONE, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc alphaNonPremultiplied() { return {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}; }
    static constexpr BlendFunc additive() { return {SRC_ALPHA, ONE}; }
    static constexpr BlendFunc disable() { return {ONE, ZERO}; }
};

}  // namespace ze
