/*
 * Turns a text layout into one RGBA picture with premultiplied alpha. Glyph coverage is first
 * gathered in a single-channel plane, that plane is grown for the outline, and each pixel is then
 * composed front to back from fill, outline and shadow. textImageSize sets the margin that gives
 * outline and shadow their room, and rasterizeLayout takes its dimensions from there, so the two
 * agree. The layout must have been made with the same font that supplies the glyph bitmaps.
 */
#include "engine/text/TextRasterizer.h"

#include <algorithm>
#include <cmath>

namespace ze {

namespace {

// Coverage 0..1 per pixel, rows top-down.
struct Plane {
    int width, height;
    std::vector<float> value;
    Plane(int w, int h) : width(w), height(h), value(static_cast<size_t>(w) * h, 0.f) {}
    // Reads outside the plane give 0, so the pen and the shifted shadow may reach past the edges
    // without checks of their own.
    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= width || y >= height ? 0.f : value[static_cast<size_t>(y) * width + x];
    }
};

// Grows the coverage by radius pixels (a round pen), which draws the outline.
Plane dilate(const Plane& source, int radius)
{
    std::vector<std::pair<int, int>> pen;
    // Half a pixel is added to the radius so that small pens look round: radius 1 gives 2.25 and
    // takes in the diagonals (1 + 1 = 2), radius 2 gives 6.25 and keeps (2, 1) but drops the
    // corner (2, 2).
    const float reach = (static_cast<float>(radius) + 0.5f) * (static_cast<float>(radius) + 0.5f);
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx)
            if (float(dx * dx + dy * dy) <= reach) pen.emplace_back(dx, dy);
    // Written to a second plane, since growing in place would let pixels already grown spread
    // again.
    Plane out(source.width, source.height);
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            float best = 0;
            for (const auto& [dx, dy] : pen) best = std::max(best, source.at(x + dx, y + dy));
            out.value[static_cast<size_t>(y) * out.width + x] = best;
        }
    return out;
}

struct Premultiplied {
    float r = 0, g = 0, b = 0, a = 0;
    // Puts this layer under what is already there.
    void under(const Color4B& color, float coverage)
    {
        // The layer gets only the share that the layers above leave open. Half-covered opaque
        // white over a full black outline gives a = 0.5 + 0.5 = 1 and r = 0.5.
        float alpha = coverage * color.a / 255.f * (1 - a);
        r += color.r / 255.f * alpha;
        g += color.g / 255.f * alpha;
        b += color.b / 255.f * alpha;
        a += alpha;
    }
};

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); }

}  // namespace

TextImageSize textImageSize(const TextLayout& layout, const TextStyle& style)
{
    TextImageSize size;
    const int width = static_cast<int>(std::ceil(layout.size.width));
    const int height = static_cast<int>(std::ceil(layout.size.height));
    if (width <= 0 || height <= 0) return size;
    const int shadow = style.shadow ? static_cast<int>(std::max(std::lround(std::fabs(style.shadowOffset.x)),
                                                                std::lround(std::fabs(style.shadowOffset.y))))
                                    : 0;
    // Outline and shadow add up because the shadow is cast by the outlined shape. Outline 2 with
    // shadow offset (2, -3) gives a margin of 5, so a 100 × 20 layout becomes 110 × 30.
    size.margin = std::max(0, style.outlineSize) + shadow;
    size.width = width + 2 * size.margin;
    size.height = height + 2 * size.margin;
    return size;
}

TextImage rasterizeText(const std::u32string& text, const FontFreeType& font, const TextStyle& style,
                        const TextLayoutOptions& options)
{
    return rasterizeLayout(layoutText(text, font, options), font, style);
}

TextImage rasterizeLayout(const TextLayout& layout, const FontFreeType& font, const TextStyle& style)
{
    TextImage image;
    image.missing = layout.missing;
    const TextImageSize size = textImageSize(layout, style);
    if (size.width == 0) return image;
    image.width = size.width;
    image.height = size.height;
    image.margin = size.margin;
    const int textHeight = size.height - 2 * size.margin;
    const int outline = std::max(0, style.outlineSize);
    const int shadowX = style.shadow ? static_cast<int>(std::lround(style.shadowOffset.x)) : 0;
    const int shadowY = style.shadow ? static_cast<int>(std::lround(style.shadowOffset.y)) : 0;

    Plane ink(image.width, image.height);
    for (const PlacedGlyph& placed : layout.glyphs) {
        const FontFreeType::Glyph* glyph = font.glyph(placed.codePoint);
        if (!glyph) continue;
        // Layout space is y-up from the bottom of the text; the picture is y-down with margins.
        int left = image.margin + static_cast<int>(std::lround(placed.quad.getMinX()));
        // With margin 5, text height 20 and a quad top at y = 18, the first bitmap row lands in
        // picture row 7.
        int top = image.margin + textHeight - static_cast<int>(std::lround(placed.quad.getMaxY()));
        for (int row = 0; row < glyph->height; ++row) {
            int y = top + row;
            if (y < 0 || y >= image.height) continue;
            for (int column = 0; column < glyph->width; ++column) {
                int x = left + column;
                if (x < 0 || x >= image.width) continue;
                float& v = ink.value[static_cast<size_t>(y) * image.width + x];
                // The maximum keeps overlapping glyph boxes from erasing each other or summing
                // past 1.
                v = std::max(v, glyph->coverage[static_cast<size_t>(row) * glyph->width + column] / 255.f);
            }
        }
    }
    Plane body = outline > 0 ? dilate(ink, outline) : ink;

    image.rgba.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            size_t i = static_cast<size_t>(y) * image.width + x;
            Premultiplied pixel;
            // The order matters: under() fills from the front, so fill comes first and shadow
            // last.
            pixel.under(style.color, ink.value[i]);
            if (outline > 0) pixel.under(style.outlineColor, body.value[i]);
            // Looks back from the target pixel to its source. Offset (2, -2) reads (x - 2, y - 2),
            // which moves the shadow right and down; y is added because the offset is y-up and the
            // rows run down.
            if (style.shadow) pixel.under(style.shadowColor, body.at(x - shadowX, y + shadowY));
            uint8_t* out = &image.rgba[i * 4];
            out[0] = toByte(pixel.r);
            out[1] = toByte(pixel.g);
            out[2] = toByte(pixel.b);
            out[3] = toByte(pixel.a);
        }
    return image;
}

}  // namespace ze
