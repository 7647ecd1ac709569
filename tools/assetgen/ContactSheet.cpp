#include "ContactSheet.h"

#include <cairo.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Canvas.h"
#include "PictureBuilder.h"
#include "PngFile.h"

namespace assetgen {

bool ContactSheet::write(const RecipeBook& book, const Palette& palette, const std::string& dir) {
    const int cols = 6, rows = 7, cell = 180, label = 28;
    std::vector<const Recipe*> pics;
    for (const Recipe& r : book.entries())
        if (r.head.op == "pic") pics.push_back(&r);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    int perPage = cols * rows, pages = int((pics.size() + perPage - 1) / perPage);
    for (int page = 0; page < pages; ++page) {
        Canvas sheet(cols * cell, rows * (cell + label), palette, "contact sheet");
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_paint(cr);
        for (int i = 0; i < perPage && page * perPage + i < int(pics.size()); ++i) {
            const Recipe& r = *pics[page * perPage + i];
            double x = (i % cols) * cell, y = (i / cols) * (cell + label);
            for (int cy = 0; cy < cell; cy += 12)
                for (int cx = 0; cx < cell; cx += 12)
                    if ((cx / 12 + cy / 12) % 2) {
                        cairo_rectangle(cr, x + cx, y + cy, 12, 12);
                        cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
                        cairo_fill(cr);
                    }
            cairo_surface_t* s = PictureBuilder::render(r, palette);
            if (s) {
                double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
                double k = std::min(1.0, (cell - 8) / std::max(w, h));
                cairo_save(cr);
                cairo_translate(cr, x + (cell - w * k) / 2, y + (cell - h * k) / 2);
                cairo_scale(cr, k, k);
                cairo_set_source_surface(cr, s, 0, 0);
                cairo_paint(cr);
                cairo_restore(cr);
                cairo_surface_destroy(s);
            }
            std::string name = r.head.str(0);
            auto slash = name.rfind('/');
            TextStyle st;
            st.fill = "ink";
            st.lineWidth = 0;
            st.maxWidth = cell - 4;
            char size[32];
            std::snprintf(size, sizeof size, " %dx%d", int(r.head.num(1)), int(r.head.num(2)));
            sheet.text(x + cell / 2.0, y + cell + label / 2.0, 12,
                       (slash == std::string::npos ? name : name.substr(slash + 1)) + size, st);
        }
        char file[64];
        std::snprintf(file, sizeof file, "/contact_%02d.png", page + 1);
        ok = PngFile::write(dir + file, sheet.surface()) && ok;
    }
    std::printf("assetgen: %d contact pages of %zu pictures in %s\n", pages, pics.size(), dir.c_str());
    return ok;
}

}  // namespace assetgen
