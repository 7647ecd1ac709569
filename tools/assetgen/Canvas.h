#pragma once

#include <cairo.h>
#include <string>

#include "Palette.h"

namespace assetgen {

struct EmojiStyle {
    std::string outline;  // colour of the rim, empty for none
    double outlineWidth = 3;
    double shadow = 0;    // drop-shadow offset (and blur) in pixels
    double bright = 0;    // 0..1 towards white
    double gray = 0;      // 0..1 towards gray
    std::string tint;     // colour laid over the glyph, empty for none
    double tintAmount = 0.5;
    double rotate = 0;    // degrees
    bool flip = false;
    double alpha = 1;
};

struct TextStyle {
    std::string fill = "white";
    std::string stroke = "ink";
    double lineWidth = 3;
    double shadow = 0;
    int align = 0;  // -1 left, 0 centre, 1 right
    double maxWidth = 0;
};

// A picture being drawn: a cairo ARGB32 surface in pixels (origin top-left, y down) with the
// game's palette, text face and emoji face.
class Canvas {
public:
    Canvas(int width, int height, const Palette& palette, std::string where);
    ~Canvas();
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;

    cairo_t* cr() const { return m_cr; }
    cairo_surface_t* surface() const { return m_surface; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::string& where() const { return m_where; }
    Rgba color(const std::string& spec) const { return m_palette.color(spec, m_where); }

    // Paints: a colour, "A>B" (vertical gradient over the box), "A:B" (radial, centre to edge),
    // "A)B" (horizontal) or "none".
    bool setPaint(const std::string& spec, double x0, double y0, double x1, double y1);
    // Fills and/or strokes the current path, then clears it.
    void fillAndStroke(const std::string& fill, const std::string& stroke, double lineWidth);

    void roundRectPath(double x, double y, double w, double h, double r);
    void starPath(double cx, double cy, double r, int points, double inner, double rotateDeg);
    void heartPath(double cx, double cy, double size);

    double textWidth(double size, const std::string& text);
    // Draws (possibly several "\n"-separated lines of) text centred on cy; returns the size used.
    double text(double cx, double cy, double size, const std::string& text, const TextStyle& style);
    // Draws an emoji glyph fitted into a size × size box centred on (cx, cy).
    void emoji(double cx, double cy, double size, const std::string& glyph, const EmojiStyle& style);
    void glow(double cx, double cy, double r, const std::string& colorSpec);
    // One line of text with its baseline at y, aligned on x by style.align.
    void textLine(double x, double baseline, double size, const std::string& line, const TextStyle& style);

private:
    int m_width, m_height;
    const Palette& m_palette;
    std::string m_where;
    cairo_surface_t* m_surface;
    cairo_t* m_cr;
};

}  // namespace assetgen
