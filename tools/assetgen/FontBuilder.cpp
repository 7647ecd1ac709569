/*
 * Turns one recipe into a bitmap font: a page picture with the glyphs and a text description of
 * where each one lies. The characters are split into code points, and each is measured with cairo
 * and drawn on a canvas of its own. The packer then places the cells, which are painted on the
 * page while their lines are added to the description. Glyphs and sizes are filled in step and the
 * packed rectangles are read by the same index, so even a glyph with no ink needs an entry in both
 * lists.
 */
#include "FontBuilder.h"

#include <cairo.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "Canvas.h"
#include "FontFaces.h"
#include "Packer.h"
#include "PngFile.h"

namespace assetgen {

namespace fs = std::filesystem;

namespace {

// Splits UTF-8 into code points, each with its own bytes. The lead byte gives the length and the
// top bits: "×" is C3 97, so 3 << 6 | 0x17 gives 0xD7. A sequence cut off at the end of the string
// yields the bytes that are there.
std::vector<std::pair<char32_t, std::string>> codePoints(const std::string& s) {
    std::vector<std::pair<char32_t, std::string>> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = s[i];
        int len = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (s[i + k] & 0x3F);
        out.push_back({cp, s.substr(i, len)});
        i += len;
    }
    return out;
}

// The id is the character the game's text contains, while drawn is what appears in its place. The
// surface stays null when there is no ink.
struct Glyph {
    char32_t id;
    std::string drawn;
    cairo_surface_t* surface = nullptr;
    int xoffset = 0, yoffset = 0, xadvance = 0;
};

}  // namespace

bool FontBuilder::write(const Recipe& r, const Palette& palette, const std::string& outDir) {
    const Command& h = r.head;
    std::string name = h.str(0);
    double size = h.opt("size", 40);
    TextStyle st;
    st.fill = h.optStr("fill", "white");
    st.stroke = h.optStr("stroke", "ink");
    st.lineWidth = h.opt("lw", 3);
    st.shadow = h.opt("shadow", 0);
    st.align = -1;
    std::string chars = h.optStr("chars", "0123456789");
    if (name.empty() || chars.empty() || size <= 0) {
        std::fprintf(stderr, "assetgen: %s: a font needs a name, a size and characters, skipped\n", h.where.c_str());
        return false;
    }
    // Each entry is split at the first '=' after its first byte, so "==+" draws '=' as '+'.
    // Entries without one are ignored. Keys are compared with one whole code point, and spaces in
    // the value count.
    std::map<std::string, std::string> mapped;
    std::stringstream ms(h.optStr("map"));
    for (std::string pair; std::getline(ms, pair, '|');) {
        auto eq = pair.find('=', 1);
        if (eq != std::string::npos) mapped[pair.substr(0, eq)] = pair.substr(eq + 1);
    }

    // Line metrics from the face at this size; the outline adds to every side.
    cairo_surface_t* probe = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    // This context only measures text, so a single pixel is enough.
    cairo_t* cr = cairo_create(probe);
    cairo_set_font_face(cr, FontFaces::forThisThread().text());
    cairo_set_font_size(cr, size);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    // Room on each side of the ink: lw=3 without shadow gives 4, making a cell 8 pixels wider and
    // higher than its ink.
    double pad = st.lineWidth + st.shadow + 1;
    int base = int(std::lround(fe.ascent + st.lineWidth));
    int lineHeight = int(std::lround(fe.ascent + fe.descent + 2 * st.lineWidth));

    std::vector<Glyph> glyphs;
    std::vector<PackedRect> sizes;
    for (auto& [cp, utf8] : codePoints(chars)) {
        Glyph g{cp, mapped.count(utf8) ? mapped[utf8] : utf8};
        cairo_text_extents_t e;
        cairo_text_extents(cr, g.drawn.c_str(), &e);
        g.xadvance = int(std::lround(e.x_advance + st.lineWidth));
        if (e.width <= 0 || e.height <= 0) {  // a space or an invisible decoration
            // An empty replacement must not move the pen, though the line width was already added
            // to its advance. A real space keeps its advance.
            g.xadvance = g.drawn.empty() ? 0 : g.xadvance;
            glyphs.push_back(g);
            sizes.push_back({0, 0, 0, 0});
            continue;
        }
        int w = int(std::ceil(e.width + 2 * pad)), hgt = int(std::ceil(e.height + 2 * pad));
        // Rounding the corner down to whole pixels keeps the offsets exact integers. With a
        // bearing of 1.5 and a pad of 4, ox is -3 and the text is drawn at x = 3.
        double ox = std::floor(e.x_bearing - pad), oy = std::floor(e.y_bearing - pad);
        Canvas canvas(w, hgt, palette, h.where + " " + name);
        canvas.textLine(-ox, -oy, size, g.drawn, st);
        // A reference of its own keeps the pixels alive after the local canvas is gone; it is
        // released once the glyph is on the page.
        g.surface = cairo_surface_reference(canvas.surface());
        g.xoffset = int(ox);
        // Bearings are measured from the baseline, offsets from the top of the line: base 38 and
        // oy -32 give 6.
        g.yoffset = base + int(oy);
        glyphs.push_back(g);
        sizes.push_back({0, 0, w, hgt});
    }
    cairo_destroy(cr);
    cairo_surface_destroy(probe);

    Packer::Result packed = Packer::pack(sizes, 2);
    cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* pc = cairo_create(page);
    std::string pageName = fs::path(name).replace_extension(".png").filename().string();
    std::ostringstream fnt;
    fnt << "info face=\"Comfortaa\" size=" << int(size) << " bold=1 italic=0 charset=\"\" unicode=1 stretchH=100"
        << " smooth=1 aa=1 padding=0,0,0,0 spacing=2,2\n"
        << "common lineHeight=" << lineHeight << " base=" << base << " scaleW=" << packed.width
        << " scaleH=" << packed.height << " pages=1 packed=0\n"
        << "page id=0 file=\"" << pageName << "\"\n"
        << "chars count=" << glyphs.size() << "\n";
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph& g = glyphs[i];
        const PackedRect& p = packed.rects[i];
        if (g.surface) {
            cairo_set_source_surface(pc, g.surface, p.x, p.y);
            cairo_paint(pc);
            cairo_surface_destroy(g.surface);
        }
        // The surface has been released by now, so its pointer serves only to tell a drawn glyph
        // from an empty one, which gets position 0,0.
        fnt << "char id=" << uint32_t(g.id) << " x=" << (g.surface ? p.x : 0) << " y=" << (g.surface ? p.y : 0)
            << " width=" << p.w << " height=" << p.h << " xoffset=" << g.xoffset << " yoffset=" << g.yoffset
            << " xadvance=" << g.xadvance << " page=0 chnl=15\n";
    }
    cairo_destroy(pc);
    std::string path = outDir + "/" + name;
    bool ok = PngFile::write(fs::path(path).replace_extension(".png").string(), page);
    cairo_surface_destroy(page);
    std::ofstream out(path, std::ios::binary);
    out << fnt.str();
    // The description is written even when the picture failed, but the result is then false.
    return ok && bool(out);
}

}  // namespace assetgen
