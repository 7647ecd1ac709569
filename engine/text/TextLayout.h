#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/text/LayoutFont.h"
#include "engine/text/TextAlignment.h"

namespace ze {

struct TextLayoutOptions {
    TextHAlignment hAlignment = TextHAlignment::LEFT;
    TextVAlignment vAlignment = TextVAlignment::TOP;
    // A width above 0 wraps lines at spaces (a word longer than the width breaks between
    // characters) and becomes the layout's width; a height above 0 becomes its height and the
    // text is placed in it by the vertical alignment.
    float width = 0;
    float height = 0;
};

struct PlacedGlyph {
    char32_t codePoint = 0;
    size_t index = 0;  // position of the code point in the laid-out text
    Rect quad;         // in layout space: origin bottom-left, y up
};

struct TextLayout {
    std::vector<PlacedGlyph> glyphs;  // only glyphs with a visible box
    Size size;
    int lineCount = 0;
    std::u32string missing;  // characters the font lacks, each once, in order of appearance
};

// Lays text out line by line ('\n' starts a new line; '\r' is ignored). Characters the font
// lacks take no space and are listed in the result. Pure: no GL, no files.
TextLayout layoutText(const std::u32string& text, const LayoutFont& font, const TextLayoutOptions& options = {});

}  // namespace ze
