#pragma once

#include <optional>

namespace ze {

// Where a glyph's box sits relative to the pen, in label units: x to the right of the pen,
// y down from the top of the line (the convention of BMFont files, which every font here follows).
struct GlyphMetrics {
    float xOffset = 0;
    float yOffset = 0;
    float width = 0;
    float height = 0;
    float xAdvance = 0;
};

// What text layout needs to know of a font: the glyphs it has, their kerning and the line height.
class LayoutFont {
public:
    virtual ~LayoutFont() = default;
    virtual std::optional<GlyphMetrics> glyphMetrics(char32_t codePoint) const = 0;
    virtual float kerning(char32_t first, char32_t second) const { return 0; }
    virtual float lineHeight() const = 0;
};

}  // namespace ze
