/*
 * Draws shapes, text, glows and emoji onto one cairo surface through one context, whose path,
 * source and font carry over between calls. The shape methods only append to the current path;
 * fillAndStroke then paints that path and clears it. setPaint is the shared step that turns a
 * paint spec into the context's source, and its false result tells the caller to skip that fill or
 * stroke. Emoji are first composed on a layer of their own, because their shadow and rim are made
 * from the finished glyph's alpha.
 */
#include "Canvas.h"

#include <cmath>
#include <cstdio>
#include <sstream>
#include <vector>

#include "FontFaces.h"
#include "PixelOps.h"

namespace assetgen {

namespace {

// cairo expects straight components here, not ones already multiplied by alpha.
void setColor(cairo_t* cr, const Rgba& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

void addStop(cairo_pattern_t* p, double at, const Rgba& c) {
    cairo_pattern_add_color_stop_rgba(p, at, c.r, c.g, c.b, c.a);
}

}  // namespace

// The palette is kept by reference, so it must outlive the canvas. The where text goes along with
// colour lookups and the missing-emoji message.
Canvas::Canvas(int width, int height, const Palette& palette, std::string where)
    : m_width(width), m_height(height), m_palette(palette), m_where(std::move(where)) {
    // A new image surface starts fully transparent, so whatever is not drawn on stays see-through.
    m_surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    m_cr = cairo_create(m_surface);
    cairo_set_line_join(m_cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(m_cr, CAIRO_LINE_CAP_ROUND);
}

// The canvas owns both objects, so pointers handed out by cr() and surface() are valid only during
// its lifetime.
Canvas::~Canvas() {
    cairo_destroy(m_cr);
    cairo_surface_destroy(m_surface);
}

// Sets the source only and draws nothing. The box is needed just for gradients, which are
// stretched over it; a plain colour ignores it.
bool Canvas::setPaint(const std::string& spec, double x0, double y0, double x1, double y1) {
    if (spec.empty() || spec == "none") return false;
    // The separators are tried in this order and the first one present decides the kind, wherever
    // it stands. "A>B:C" is therefore split at '>', and "B:C" goes to the colour lookup as a
    // single name.
    for (char sep : {'>', ':', ')'}) {
        auto p = spec.find(sep);
        if (p == std::string::npos) continue;
        Rgba a = color(spec.substr(0, p)), b = color(spec.substr(p + 1));
        cairo_pattern_t* pat;
        if (sep == '>') {
            pat = cairo_pattern_create_linear(0, y0, 0, y1);
        } else if (sep == ')') {
            pat = cairo_pattern_create_linear(x0, 0, x1, 0);
        } else {
            double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
            // The radius is half the longer side: a 100 × 40 box gets 50, so the second colour is
            // reached at the left and right edges but not at the top and bottom.
            pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(x1 - x0, y1 - y0) / 2);
        }
        addStop(pat, 0, a);
        addStop(pat, 1, b);
        cairo_set_source(m_cr, pat);
        // The context holds its own reference to the pattern, so ours can be dropped at once.
        cairo_pattern_destroy(pat);
        return true;
    }
    setColor(m_cr, color(spec));
    return true;
}

void Canvas::fillAndStroke(const std::string& fill, const std::string& stroke, double lineWidth) {
    double x0, y0, x1, y1;
    // The extents are those of the bare path, without the line width, and both paints use them, so
    // fill and stroke gradients line up.
    cairo_path_extents(m_cr, &x0, &y0, &x1, &y1);
    // The path is preserved because the stroke needs it too; stroking second puts the line over
    // the edge of the fill.
    if (setPaint(fill, x0, y0, x1, y1)) cairo_fill_preserve(m_cr);
    if (lineWidth > 0 && setPaint(stroke, x0, y0, x1, y1)) {
        cairo_set_line_width(m_cr, lineWidth);
        cairo_stroke_preserve(m_cr);
    }
    cairo_new_path(m_cr);
}

void Canvas::roundRectPath(double x, double y, double w, double h, double r) {
    // Keeps opposite corners from overlapping: with w = 100, h = 40 and r = 30 the radius becomes
    // 20, giving a pill shape. A negative radius becomes 0.
    r = std::max(0.0, std::min(r, std::min(w, h) / 2));
    // Without a new sub-path, cairo would join an earlier current point to the first arc with a
    // line. The straight sides come from that same joining between the four arcs.
    cairo_new_sub_path(m_cr);
    cairo_arc(m_cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(m_cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(m_cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(m_cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(m_cr);
}

void Canvas::starPath(double cx, double cy, double r, int points, double inner, double rotateDeg) {
    points = std::max(3, points);
    // The quarter turn back makes the first tip point straight up when rotateDeg is 0.
    double rot = rotateDeg * M_PI / 180 - M_PI / 2;
    cairo_new_sub_path(m_cr);
    // Tips at r alternate with notches at r * inner. Five points give ten vertices, 36 degrees
    // apart.
    for (int i = 0; i < 2 * points; ++i) {
        double rr = (i % 2 == 0) ? r : r * inner;
        double a = rot + i * M_PI / points;
        if (i == 0) cairo_move_to(m_cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        else cairo_line_to(m_cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
    }
    cairo_close_path(m_cr);
}

void Canvas::heartPath(double cx, double cy, double s) {
    // Two lobes and a point, fitted into an s × s box centred on (cx, cy).
    double x = cx - s / 2, y = cy - s / 2;
    cairo_new_sub_path(m_cr);
    // Starts at the bottom tip, goes up the left side to the notch at 0.24 and returns down the
    // right. The right-hand control points mirror the left around 0.5 (0.1 and 0.9, -0.02 and
    // 1.02), so change them in pairs.
    cairo_move_to(m_cr, x + s * 0.5, y + s * 0.95);
    cairo_curve_to(m_cr, x + s * 0.1, y + s * 0.68, x - s * 0.02, y + s * 0.38, x + s * 0.12, y + s * 0.18);
    cairo_curve_to(m_cr, x + s * 0.26, y - s * 0.02, x + s * 0.48, y + s * 0.06, x + s * 0.5, y + s * 0.24);
    cairo_curve_to(m_cr, x + s * 0.52, y + s * 0.06, x + s * 0.74, y - s * 0.02, x + s * 0.88, y + s * 0.18);
    cairo_curve_to(m_cr, x + s * 1.02, y + s * 0.38, x + s * 0.9, y + s * 0.68, x + s * 0.5, y + s * 0.95);
    cairo_close_path(m_cr);
}

// Measures by advance, not by ink, and returns the widest line; empty text gives 0. It leaves the
// text face and this size set on the context.
double Canvas::textWidth(double size, const std::string& text) {
    cairo_set_font_face(m_cr, FontFaces::forThisThread().text());
    cairo_set_font_size(m_cr, size);
    double widest = 0;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        cairo_text_extents_t e;
        cairo_text_extents(m_cr, line.c_str(), &e);
        widest = std::max(widest, e.x_advance);
    }
    return widest;
}

void Canvas::textLine(double x, double baseline, double size, const std::string& line, const TextStyle& st) {
    cairo_set_font_face(m_cr, FontFaces::forThisThread().text());
    cairo_set_font_size(m_cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(m_cr, line.c_str(), &e);
    double left = st.align < 0 ? x : st.align > 0 ? x - e.x_advance : x - e.x_advance / 2;
    // The gradient box is derived from the font size rather than the glyphs' ink, so lines of
    // equal size get the same vertical shading whatever letters they hold.
    double top = baseline - size * 0.75, bottom = baseline + size * 0.1;
    if (st.shadow > 0) {
        cairo_move_to(m_cr, left, baseline + st.shadow);
        cairo_text_path(m_cr, line.c_str());
        setColor(m_cr, color("ink~0.35"));
        cairo_set_line_width(m_cr, st.lineWidth * 2);
        cairo_stroke_preserve(m_cr);
        cairo_fill(m_cr);
    }
    // Filling the shadow cleared the path and the current point, so the text outline is placed
    // afresh.
    cairo_move_to(m_cr, left, baseline);
    cairo_text_path(m_cr, line.c_str());
    if (st.lineWidth > 0 && setPaint(st.stroke, left, top, left + e.x_advance, bottom)) {
        cairo_set_line_width(m_cr, st.lineWidth * 2);  // half of it is covered by the fill
        cairo_stroke_preserve(m_cr);
    }
    if (setPaint(st.fill, left, top, left + e.x_advance, bottom)) cairo_fill_preserve(m_cr);
    cairo_new_path(m_cr);
}

double Canvas::text(double cx, double cy, double size, const std::string& text, const TextStyle& st) {
    if (st.maxWidth > 0) {
        // The outline sticks out by lineWidth on both sides and counts towards the width. At size
        // 40, text 194 wide with a line width of 3 makes 200; a maxWidth of 100 then halves the
        // size to 20.
        double w = textWidth(size, text) + 2 * st.lineWidth;
        if (w > st.maxWidth) size *= st.maxWidth / w;
    }
    std::vector<std::string> lines;
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    // For two lines at size 20 the line height is 23.6, so the baselines fall at cy - 4.8 and cy +
    // 18.8, which centres the block on cy.
    double lineHeight = size * 1.18;
    // Comfortaa's capitals stand about 0.7 of the size above the baseline.
    double firstBaseline = cy - lineHeight * (lines.size() - 1) / 2 + size * 0.35;
    for (size_t i = 0; i < lines.size(); ++i) textLine(cx, firstBaseline + i * lineHeight, size, lines[i], st);
    return size;
}

void Canvas::glow(double cx, double cy, double r, const std::string& spec) {
    Rgba c = color(spec);
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    addStop(pat, 0, c);
    addStop(pat, 0.45, c.withAlpha(0.55));
    // Ending at alpha 0 lets the disc fade out without a visible rim.
    addStop(pat, 1, c.withAlpha(0));
    cairo_set_source(m_cr, pat);
    cairo_arc(m_cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(m_cr);
    cairo_pattern_destroy(pat);
}

void Canvas::emoji(double cx, double cy, double size, const std::string& glyph, const EmojiStyle& st) {
    FontFaces& faces = FontFaces::forThisThread();
    unsigned index = faces.emojiGlyph(glyph);
    // The layer has the canvas's size and coordinates, so it and its masks can later be laid back
    // at offset 0, 0.
    cairo_surface_t* layer = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, m_width, m_height);
    cairo_t* g = cairo_create(layer);
    // Index 0 means the font has no such glyph. The disc ignores rotate and flip, but the later
    // colour, shadow and rim steps still apply to it.
    if (index == 0) {
        std::fprintf(stderr, "assetgen: %s: no emoji glyph for '%s'; drawing a plain disc\n", m_where.c_str(),
                     glyph.c_str());
        cairo_arc(g, cx, cy, size * 0.45, 0, 2 * M_PI);
        setColor(g, color("orange"));
        cairo_fill(g);
    } else {
        cairo_set_font_face(g, faces.emoji());
        cairo_set_font_size(g, FontFaces::kEmojiStrike);
        cairo_font_options_t* fo = cairo_font_options_create();
        // Keeps the measured extents from being rounded to whole pixels, since the scale and
        // centring are computed from them.
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_set_font_options(g, fo);
        cairo_font_options_destroy(fo);
        cairo_glyph_t gl{index, 0, 0};
        cairo_text_extents_t e;
        cairo_glyph_extents(g, &gl, 1, &e);
        double k = size / std::max(e.width, e.height);
        cairo_translate(g, cx, cy);
        cairo_rotate(g, st.rotate * M_PI / 180);
        cairo_scale(g, st.flip ? -k : k, k);
        // The transforms act on the glyph in reverse order of these calls: its ink centre moves to
        // the origin, is scaled or mirrored, then rotated, then moved to (cx, cy). Both rotation
        // and mirroring thus turn around the glyph's centre.
        cairo_translate(g, -(e.x_bearing + e.width / 2), -(e.y_bearing + e.height / 2));
        cairo_show_glyphs(g, &gl, 1);
    }
    cairo_destroy(g);
    if (st.bright > 0 || st.gray > 0) PixelOps::adjust(layer, st.bright, st.gray);
    if (!st.tint.empty()) {
        cairo_t* t = cairo_create(layer);
        // ATOP colours only what is already covered and keeps the layer's alpha, so the tint
        // cannot spill into the transparent surroundings.
        cairo_set_operator(t, CAIRO_OPERATOR_ATOP);
        setColor(t, color(st.tint).withAlpha(st.tintAmount));
        cairo_paint(t);
        cairo_destroy(t);
    }
    cairo_surface_t* mask = PixelOps::alphaOf(layer);
    cairo_save(m_cr);
    if (st.shadow > 0) {
        // A second alpha copy is needed because the blur changes it in place, while the rim uses
        // the sharp one.
        cairo_surface_t* soft = PixelOps::alphaOf(layer);
        PixelOps::blur(soft, int(std::ceil(st.shadow)));
        setColor(m_cr, color("ink~0.4").withAlpha(st.alpha));
        // A shadow of 4 is blurred by 4 and lands 1.2 pixels right and 4 down.
        cairo_mask_surface(m_cr, soft, st.shadow * 0.3, st.shadow);
        cairo_surface_destroy(soft);
    }
    if (!st.outline.empty() && st.outlineWidth > 0) {
        setColor(m_cr, color(st.outline).withAlpha(st.alpha));
        const int steps = 24;
        // The rim is the silhouette stamped every 15 degrees around a circle. The second round at
        // half the radius fills gaps that a wide rim could leave beside thin parts.
        for (double r : {st.outlineWidth, st.outlineWidth * 0.5}) {
            for (int i = 0; i < steps; ++i) {
                double a = 2 * M_PI * i / steps;
                cairo_mask_surface(m_cr, mask, r * std::cos(a), r * std::sin(a));
            }
        }
    }
    // The glyph goes on last so that it covers the inner part of the shadow and rim.
    cairo_set_source_surface(m_cr, layer, 0, 0);
    cairo_paint_with_alpha(m_cr, st.alpha);
    cairo_restore(m_cr);
    cairo_surface_destroy(mask);
    cairo_surface_destroy(layer);
}

}  // namespace assetgen
