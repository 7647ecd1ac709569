#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/TextLayout.h"

namespace ze {

struct TextStyle {
    Color4B color{255, 255, 255, 255};
    int outlineSize = 0;  // pixels around the glyphs; 0 = none
    Color4B outlineColor{0, 0, 0, 255};
    bool shadow = false;
    Vec2 shadowOffset{2, -2};  // y up
    Color4B shadowColor{0, 0, 0, 128};
    bool operator==(const TextStyle&) const = default;
};

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;  // premultiplied alpha, rows top-down
    int margin = 0;             // pixels of outline/shadow room around the laid-out text on each side
    std::u32string missing;     // characters the font lacks
};

// The picture size rasterizeText gives for a layout in a style: the layout's size rounded up,
// plus the outline and shadow margin on every side; 0 × 0 for an empty layout.
struct TextImageSize {
    int width = 0, height = 0, margin = 0;
};
TextImageSize textImageSize(const TextLayout& layout, const TextStyle& style);

// Renders text in one picture: the layout of the text in font, its outline and shadow below it.
// The picture is the layout's size plus the margin on every side; empty text gives 0 × 0.
TextImage rasterizeText(const std::u32string& text, const FontFreeType& font, const TextStyle& style,
                        const TextLayoutOptions& options = {});
// The same for a layout already made with font.
TextImage rasterizeLayout(const TextLayout& layout, const FontFreeType& font, const TextStyle& style);

}  // namespace ze
