/*
 * Places the glyphs of a text in a box with y up. layoutText splits the text into paragraphs at
 * newlines, wraps them when a width is set, measures the lines, and then walks them again to emit
 * quads. Measuring and placing must advance the pen in the same way, or aligned lines would miss
 * their edge.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ze {

namespace {

struct Item {
    char32_t codePoint;
    // Position in the original text, counting the characters that were skipped.
    size_t index;
    GlyphMetrics metrics;
};

using Line = std::vector<Item>;

// 0x3000 is the ideographic space. A no-break space is not listed, so it holds its neighbours
// together.
bool isSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000; }

// The pen advance of appending item after previous (null at the start of a line).
float advanceOf(const LayoutFont& font, const Item* previous, const Item& item)
{
    return item.metrics.xAdvance + (previous ? font.kerning(previous->codePoint, item.codePoint) : 0.f);
}

// Greedy wrapping of one paragraph: a word that does not fit moves to the next line whole and
// the spaces at the break are dropped; a word wider than the line breaks between characters.
void wrapParagraph(const LayoutFont& font, const Line& paragraph, float width, std::vector<Line>& lines)
{
    Line line;
    float pen = 0;
    auto append = [&](const Item& item) {
        // Must come before push_back, while line.back() is still the previous character.
        pen += advanceOf(font, line.empty() ? nullptr : &line.back(), item);
        line.push_back(item);
    };
    auto breakLine = [&] {
        lines.push_back(std::move(line));
        line.clear();
        pen = 0;
    };
    size_t i = 0;
    while (i < paragraph.size()) {
        // Each round takes a run of spaces and the word after it, and either part may be empty.
        size_t wordStart = i;
        while (wordStart < paragraph.size() && isSpace(paragraph[wordStart].codePoint)) ++wordStart;
        size_t wordEnd = wordStart;
        while (wordEnd < paragraph.size() && !isSpace(paragraph[wordEnd].codePoint)) ++wordEnd;

        float runWidth = 0;
        const Item* previous = line.empty() ? nullptr : &line.back();
        for (size_t k = i; k < wordEnd; ++k) {
            runWidth += advanceOf(font, previous, paragraph[k]);
            previous = &paragraph[k];
        }
        // With width 100, pen 60, a space of 10 and a word of 40, the run would reach 110, so the
        // word starts a new line and the space is dropped. A paragraph of nothing but spaces is
        // kept even when it is too wide.
        if (pen + runWidth <= width || (line.empty() && wordStart == wordEnd)) {
            for (size_t k = i; k < wordEnd; ++k) append(paragraph[k]);
        } else if (wordStart != wordEnd) {  // (trailing spaces past the edge are dropped)
            size_t k = i;
            if (!line.empty()) {
                breakLine();
                // Skips the spaces only after a break; those that open a paragraph stay.
                k = wordStart;
            }
            for (; k < wordEnd; ++k) {
                // An empty line accepts any character, so a glyph wider than the box gets its own
                // line and the loop still moves on.
                if (!line.empty() && pen + advanceOf(font, &line.back(), paragraph[k]) > width) breakLine();
                append(paragraph[k]);
            }
        }
        i = wordEnd;
    }
    // An empty paragraph arrives here with an empty line, which keeps blank lines in the text.
    lines.push_back(std::move(line));
}

}  // namespace

TextLayout layoutText(const std::u32string& text, const LayoutFont& font, const TextLayoutOptions& options)
{
    TextLayout result;
    if (text.empty()) {
        result.size = Size(std::max(0.f, options.width), std::max(0.f, options.height));
        return result;
    }

    std::vector<Line> lines;
    Line paragraph;
    auto endParagraph = [&] {
        if (options.width > 0) {
            wrapParagraph(font, paragraph, options.width, lines);
        } else {
            lines.push_back(paragraph);
        }
        paragraph.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == U'\n') {
            endParagraph();
            continue;
        }
        // Dropped, so "\r\n" counts as one line break.
        if (c == U'\r') continue;
        std::optional<GlyphMetrics> metrics = font.glyphMetrics(c);
        if (!metrics) {
            if (result.missing.find(c) == std::u32string::npos) result.missing.push_back(c);
            continue;
        }
        paragraph.push_back({c, i, *metrics});
    }
    // The last paragraph has no newline to end it, so "a\n" makes two lines.
    endParagraph();

    // A line is as wide as its pen travel or its rightmost ink, whichever reaches further.
    std::vector<float> lineWidths;
    float widest = 0;
    for (const Line& line : lines) {
        float pen = 0, right = 0;
        for (size_t k = 0; k < line.size(); ++k) {
            const GlyphMetrics& m = line[k].metrics;
            pen += k ? font.kerning(line[k - 1].codePoint, line[k].codePoint) : 0.f;
            // With pen 20, offset 1, width 12 and advance 10, the ink ends at 33 but the pen at
            // 30, so the line is 33 wide.
            if (m.width > 0) right = std::max(right, pen + m.xOffset + m.width);
            pen += m.xAdvance;
        }
        lineWidths.push_back(std::max(pen, right));
        widest = std::max(widest, lineWidths.back());
    }

    const float lineHeight = font.lineHeight();
    const float textHeight = lineHeight * static_cast<float>(lines.size());
    result.lineCount = static_cast<int>(lines.size());
    result.size = Size(options.width > 0 ? options.width : widest, options.height > 0 ? options.height : textHeight);

    float top = result.size.height;
    // In a box 100 high, text 40 high starts at 70 when centred and at 40 when at the bottom. Text
    // taller than the box makes the difference negative and moves the start above the box.
    if (options.vAlignment == TextVAlignment::CENTER) top -= (result.size.height - textHeight) * 0.5f;
    if (options.vAlignment == TextVAlignment::BOTTOM) top -= result.size.height - textHeight;

    for (size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        float free = result.size.width - lineWidths[l];
        float pen = options.hAlignment == TextHAlignment::CENTER  ? free * 0.5f
                    : options.hAlignment == TextHAlignment::RIGHT ? free
                                                                  : 0.f;
        float lineTop = top - lineHeight * static_cast<float>(l);
        for (size_t k = 0; k < line.size(); ++k) {
            const GlyphMetrics& m = line[k].metrics;
            pen += k ? font.kerning(line[k - 1].codePoint, line[k].codePoint) : 0.f;
            // Glyphs without ink, such as spaces, add no quad but still move the pen.
            if (m.width > 0 && m.height > 0) {
                // yOffset counts down from the line's top: lineTop 70, yOffset 5 and height 20 put
                // the quad's bottom at 45.
                Rect quad(pen + m.xOffset, lineTop - m.yOffset - m.height, m.width, m.height);
                result.glyphs.push_back({line[k].codePoint, line[k].index, quad});
            }
            pen += m.xAdvance;
        }
    }
    return result;
}

}  // namespace ze
