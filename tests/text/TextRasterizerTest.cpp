/*
 * Tests opening fonts through FreeType and drawing text into an RGBA picture in memory. Exact
 * glyph shapes are not compared: a filter picks pixels by colour, and their count and bounds are
 * checked against the layout or against a plainer picture of the same text. These tests use the
 * default font at several sizes.
 */
#include "engine/text/TextRasterizer.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace ze {
namespace {

// The starting bounds are inverted, so the first accepted pixel sets all four. When no pixel
// passes, pixels stays 0 and the minimums stay above the maximums.
struct Ink {
    int pixels = 0;
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};

// Pixels whose alpha and colour both pass the filter, and their bounds.
template <typename Filter>
Ink inkOf(const TextImage& image, Filter filter)
{
    Ink ink;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // Four bytes per pixel, with rows running from the top down. The cast to size_t comes
            // first so that the product is not computed in int.
            const uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            if (!filter(p)) continue;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
        }
    return ink;
}

TEST(FontFreeType, OpensTheDefaultFontAndFallsBackForUnknownFiles)
{
    auto font = FontFreeType::create(FontFreeType::DEFAULT_FONT, 24);
    ASSERT_TRUE(font);
    EXPECT_GT(font->lineHeight(), 24);
    EXPECT_TRUE(font->glyph(U'A'));
    EXPECT_FALSE(font->glyph(U'\U0001F353')) << "Comfortaa has no strawberry";

    // create reports failure with null for an unknown file or a size of 0, whereas getFont puts
    // the default font in its place.
    EXPECT_FALSE(FontFreeType::create("no/such/font.ttf", 24));
    EXPECT_FALSE(FontFreeType::create(FontFreeType::DEFAULT_FONT, 0));
    auto fallback = FontFreeType::getFont("no/such/font.ttf", 24);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->path(), FontFreeType::DEFAULT_FONT);
    // An empty name also leads to the default font, and as file and size match, the very same
    // object comes back.
    EXPECT_EQ(FontFreeType::getFont("", 24), fallback) << "shared per file and size";
}

TEST(TextRasterizer, DrawsTheTextInItsColourAtTheLayoutSize)
{
    auto font = FontFreeType::create(FontFreeType::DEFAULT_FONT, 32);
    ASSERT_TRUE(font);
    TextImage image = rasterizeText(decodeUtf8("Hi 42"), *font, {.color = {255, 0, 0, 255}});
    TextLayout layout = layoutText(decodeUtf8("Hi 42"), *font);
    EXPECT_EQ(image.width, int(std::ceil(layout.size.width)));
    EXPECT_EQ(image.height, int(std::ceil(layout.size.height)));
    ASSERT_EQ(image.rgba.size(), size_t(image.width) * image.height * 4);
    Ink red = inkOf(image, [](const uint8_t* p) { return p[3] > 128 && p[0] > 200 && p[1] == 0; });
    EXPECT_GT(red.pixels, 100);
    EXPECT_LT(red.minX, image.width / 8) << "starts at the left";
    EXPECT_GT(red.maxX, image.width * 7 / 8) << "reaches the right";
    Ink any = inkOf(image, [](const uint8_t* p) { return p[3] > 0; });
    // Both counts being equal means that even faintly covered edge pixels carry the pure text
    // colour, with no green or blue mixed in.
    EXPECT_EQ(any.pixels, inkOf(image, [](const uint8_t* p) { return p[3] > 0 && p[1] == 0 && p[2] == 0; }).pixels);

    EXPECT_EQ(rasterizeText(U"", *font, {}).width, 0);
}

TEST(TextRasterizer, OutlineAndShadowSurroundTheText)
{
    auto font = FontFreeType::create(FontFreeType::DEFAULT_FONT, 32);
    ASSERT_TRUE(font);
    const std::u32string text = U"8";
    TextImage plain = rasterizeText(text, *font, {});
    TextImage styled = rasterizeText(text, *font,
                                     {.outlineSize = 3, .outlineColor = {0, 0, 255, 255}, .shadow = true,
                                      .shadowOffset = {4, -4}, .shadowColor = {0, 255, 0, 255}});
    // The margin is the outline of 3 plus the shadow's shift of 4, and it is added on both sides,
    // which makes the picture 14 wider.
    EXPECT_EQ(styled.margin, 7);
    EXPECT_EQ(styled.width, plain.width + 14);
    auto white = [](const uint8_t* p) { return p[3] == 255 && p[0] == 255 && p[1] == 255 && p[2] == 255; };
    Ink plainWhite = inkOf(plain, white), styledWhite = inkOf(styled, white);
    // Both filters accept only opaque pixels of the pure colour, so blended edges do not shift the
    // bounds.
    Ink blue = inkOf(styled, [](const uint8_t* p) { return p[3] == 255 && p[2] == 255 && p[0] == 0; });
    Ink green = inkOf(styled, [](const uint8_t* p) { return p[3] == 255 && p[1] == 255 && p[0] == 0; });
    // Outline and shadow must lie beneath the text: the white area may differ by about a twentieth
    // at most.
    EXPECT_NEAR(styledWhite.pixels, plainWhite.pixels, plainWhite.pixels / 20) << "the body is not covered";
    EXPECT_EQ(blue.minX, styledWhite.minX - 3);
    EXPECT_EQ(blue.minY, styledWhite.minY - 3);
    // The shadow is cast by the outlined shape, so it ends 4 beyond the outline and not 4 beyond
    // the body. The offset of -4 points down, which is a larger y in the picture.
    EXPECT_EQ(green.maxX, blue.maxX + 4) << "shadow right";
    EXPECT_EQ(green.maxY, blue.maxY + 4) << "and down";
}

TEST(TextRasterizer, WrapsWithinTheGivenWidth)
{
    auto font = FontFreeType::create(FontFreeType::DEFAULT_FONT, 20);
    ASSERT_TRUE(font);
    TextImage image = rasterizeText(U"one two three four", *font, {}, {.width = 80});
    // A given width becomes the picture's width, even where the wrapped lines are shorter.
    EXPECT_EQ(image.width, 80);
    EXPECT_GE(image.height, int(font->lineHeight() * 3));
    // Ink in the lower half shows that the later lines are drawn, not merely allowed for in the
    // height.
    EXPECT_GT(inkOf(image, [](const uint8_t* p) { return p[3] > 0; }).maxY, image.height / 2);
}

}  // namespace
}  // namespace ze
