/*
 * Tests layoutText with a made-up font whose round metrics let each expected position be worked
 * out by hand. The font answers the layout's questions about glyph metrics, kerning and line
 * height; the tests then read back quads, total size, line count and missing characters.
 * Coordinates start at the bottom left and y grows upwards, so the first line has the highest y.
 */
#include "engine/text/TextLayout.h"

#include <gtest/gtest.h>

#include <map>

namespace ze {
namespace {

// Every glyph 10 wide with an advance of 10 (spaces 5, no ink), line height 20, and a kerning
// pair "AV" of -3; 'g' hangs 4 below the others.
class FakeFont : public LayoutFont {
public:
    // The values are x offset, y offset from the top of the line, width, height and advance. An
    // ordinary glyph has its lower edge at 20 - 2 - 12 = 6, while 'g' reaches 20 - 6 - 16 = -2,
    // below the line. '#' stands for a character the font lacks.
    std::optional<GlyphMetrics> glyphMetrics(char32_t c) const override
    {
        if (c == U'#') return std::nullopt;
        if (c == U' ') return GlyphMetrics{0, 0, 0, 0, 5};
        if (c == U'g') return GlyphMetrics{0, 6, 10, 16, 10};
        return GlyphMetrics{1, 2, 8, 12, 10};
    }
    float kerning(char32_t a, char32_t b) const override { return a == U'A' && b == U'V' ? -3.f : 0.f; }
    float lineHeight() const override { return 20; }
};

// Left edges in glyph order. A space adds no entry, so "ab cd" on one line gives four values.
std::vector<float> lefts(const TextLayout& layout)
{
    std::vector<float> out;
    for (const PlacedGlyph& g : layout.glyphs) out.push_back(g.quad.getMinX());
    return out;
}

TEST(TextLayout, PlacesGlyphsByOffsetAdvanceAndKerning)
{
    FakeFont font;
    TextLayout layout = layoutText(U"AVg", font);
    ASSERT_EQ(layout.glyphs.size(), 3u);
    EXPECT_EQ(layout.size, Size(27, 20));  // 10 + (10 - 3) + 10
    EXPECT_EQ(layout.glyphs[0].quad, Rect(1, 20 - 2 - 12, 8, 12));
    // The pen is at 10 - 3 = 7 after the kerning, and the x offset of 1 makes it 8.
    EXPECT_EQ(layout.glyphs[1].quad, Rect(11 - 3, 6, 8, 12));
    EXPECT_EQ(layout.glyphs[2].quad, Rect(17, 20 - 6 - 16, 10, 16));
    EXPECT_EQ(layout.lineCount, 1);
}

TEST(TextLayout, LinesStackDownwardsAndAlignWithinTheWidest)
{
    FakeFont font;
    struct Case {
        TextHAlignment alignment;
        std::vector<float> expected;
    };
    // The second line is 10 wide and the widest 30, which leaves 20 spare: CENTER moves 'd' by 10
    // and RIGHT by 20, each on top of its offset of 1.
    const Case cases[] = {
        {TextHAlignment::LEFT, {1, 11, 21, 1}},
        {TextHAlignment::CENTER, {1, 11, 21, 11}},
        {TextHAlignment::RIGHT, {1, 11, 21, 21}},
    };
    for (const Case& c : cases) {
        TextLayout layout = layoutText(U"abc\nd", font, {.hAlignment = c.alignment});
        EXPECT_EQ(lefts(layout), c.expected) << int(c.alignment);
        EXPECT_EQ(layout.size, Size(30, 40));
        EXPECT_EQ(layout.glyphs[3].quad.getMinY(), 0 + 20 - 2 - 12) << "second line sits one line lower";
        EXPECT_EQ(layout.glyphs[0].quad.getMinY(), 20 + 20 - 2 - 12);
    }
}

TEST(TextLayout, WrapsAtSpacesAndBreaksLongWords)
{
    FakeFont font;
    struct Case {
        const char32_t* text;
        float width;
        int lines;
        std::vector<float> expected;
    };
    // In the second case 'c' starts after two advances and a space, 10 + 10 + 5 = 25, plus its
    // offset of 1. In the third, a width of 25 has room for two advances of 10.
    const Case cases[] = {
        {U"ab cd", 40, 2, {1, 11, 1, 11}},          // "ab cd" is 45 wide: "cd" moves down, the space goes
        {U"ab cd", 45, 1, {1, 11, 26, 36}},         // exactly fits
        {U"abcdef", 25, 3, {1, 11, 1, 11, 1, 11}},  // a word wider than the line breaks between characters
        {U"ab   ", 20, 1, {1, 11}},                  // trailing spaces past the edge add no line
        {U"x\n\ny", 0, 3, {1, 1}},                   // an empty line still takes its height
    };
    for (const Case& c : cases) {
        TextLayout layout = layoutText(c.text, font, {.width = c.width});
        EXPECT_EQ(layout.lineCount, c.lines) << std::u32string(c.text).size();
        EXPECT_EQ(lefts(layout), c.expected);
    }
}

TEST(TextLayout, BoxPlacesTextByVerticalAlignment)
{
    FakeFont font;
    // The line of 20 leaves 80 free in the box of 100, so its lower edge is at 80, 40 or 0. The
    // glyph's is 6 higher: 86, 46 or 6.
    const std::pair<TextVAlignment, float> cases[] = {
        {TextVAlignment::TOP, 100 - 14}, {TextVAlignment::CENTER, 60 - 14}, {TextVAlignment::BOTTOM, 20 - 14}};
    for (auto [alignment, bottom] : cases) {
        TextLayout layout = layoutText(U"a", font, {.vAlignment = alignment, .width = 50, .height = 100});
        EXPECT_EQ(layout.size, Size(50, 100));
        ASSERT_EQ(layout.glyphs.size(), 1u);
        EXPECT_EQ(layout.glyphs[0].quad.getMinY(), bottom) << int(alignment);
    }
}

TEST(TextLayout, MissingCharactersTakeNoSpaceAndAreListedOnce)
{
    FakeFont font;
    TextLayout layout = layoutText(U"a#b#", font);
    EXPECT_EQ(layout.missing, U"#");
    EXPECT_EQ(lefts(layout), (std::vector<float>{1, 11}));
    // index is the position in the source text, so 'b' is 2 although it is the second glyph
    // placed.
    EXPECT_EQ(layout.glyphs[1].index, 2u);
    // An empty text has no size at all, not even the height of one line.
    EXPECT_EQ(layoutText(U"", font).size, Size());
}

}  // namespace
}  // namespace ze
