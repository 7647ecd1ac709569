/*
 * Lays out labelled cells page by page and saves each page as a PNG. write handles the "pic"
 * entries, then calls writeAnimations, which relies on the directory write has created. For
 * animations, all parsing and baking comes first and yields a flat list of rows; the page loop
 * then only measures and draws those rows. The result turns false when saving a page fails,
 * whereas a picture that cannot be rendered or an animation that cannot be parsed merely leaves a
 * gap or is omitted.
 */
#include "ContactSheet.h"

#include <cairo.h>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "AnimationPreview.h"
#include "Canvas.h"
#include "Flipbook.h"
#include "PictureBuilder.h"
#include "PictureCache.h"
#include "PngFile.h"

namespace assetgen {

bool ContactSheet::write(const RecipeBook& book, const Palette& palette, const std::string& dir) {
    // A page holds 42 pictures and measures 1080 × 1456 pixels, as each row is 180 + 28 high.
    const int cols = 6, rows = 7, cell = 180, label = 28;
    std::vector<const Recipe*> pics;
    for (const Recipe& r : book.entries())
        if (r.head.op == "pic") pics.push_back(&r);
    std::error_code ec;
    // With the error code passed in, a failure here does not throw; the code is not read, and the
    // result depends on the page writes.
    std::filesystem::create_directories(dir, ec);
    bool ok = true;
    // Rounds up: 43 pictures need 2 pages, and an empty book gives 0.
    int perPage = cols * rows, pages = int((pics.size() + perPage - 1) / perPage);
    for (int page = 0; page < pages; ++page) {
        Canvas sheet(cols * cell, rows * (cell + label), palette, "contact sheet");
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.93, 0.93, 0.93);
        cairo_paint(cr);
        for (int i = 0; i < perPage && page * perPage + i < int(pics.size()); ++i) {
            const Recipe& r = *pics[page * perPage + i];
            // Cells fill row by row: i = 8 is column 2, row 1, so x = 360 and y = 208.
            double x = (i % cols) * cell, y = (i / cols) * (cell + label);
            // Only every other 12-pixel square is painted; the page's lighter gray shows through
            // as the rest.
            for (int cy = 0; cy < cell; cy += 12)
                for (int cx = 0; cx < cell; cx += 12)
                    if ((cx / 12 + cy / 12) % 2) {
                        cairo_rectangle(cr, x + cx, y + cy, 12, 12);
                        cairo_set_source_rgb(cr, 0.82, 0.82, 0.82);
                        cairo_fill(cr);
                    }
            // The returned surface belongs to this loop and is destroyed below. On null the cell
            // keeps its bare checkerboard and still gets its label.
            cairo_surface_t* s = PictureBuilder::render(r, palette);
            if (s) {
                double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
                // Large pictures shrink to leave a margin of 4 pixels, small ones are never
                // enlarged. A longest side of 344 gives 172 / 344 = 0.5.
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
            // Long names are shrunk by Canvas::text to stay inside their own cell.
            st.maxWidth = cell - 4;
            char size[32];
            // The size shown is the one stated in the recipe, not measured from the rendered
            // surface.
            std::snprintf(size, sizeof size, " %dx%d", int(r.head.num(1)), int(r.head.num(2)));
            sheet.text(x + cell / 2.0, y + cell + label / 2.0, 12,
                       (slash == std::string::npos ? name : name.substr(slash + 1)) + size, st);
        }
        char file[64];
        std::snprintf(file, sizeof file, "/contact_%02d.png", page + 1);
        // The write stands before && so that later pages are still saved after one has failed; the
        // animation call at the end is ordered the same way.
        ok = PngFile::write(dir + file, sheet.surface()) && ok;
    }
    std::printf("assetgen: %d contact pages of %zu pictures in %s\n", pages, pics.size(), dir.c_str());
    return writeAnimations(book, palette, dir) && ok;
}

namespace {

// One strip of an animation page. The pointers are borrowed from the parsed animations and the
// flipbooks, which must stay in place until the last page is drawn.
struct MovementRow {
    std::string label;
    const AnimArmature* armature;
    const AnimMovement* movement;  // null: the rest pose
};

}  // namespace

bool ContactSheet::writeAnimations(const RecipeBook& book, const Palette& palette, const std::string& dir) {
    const int frames = 5, cell = 170, label = 26, rowsPerPage = 10;
    std::vector<Animation> anims;
    for (const Recipe& r : book.entries()) {
        if (r.head.op != "anim") continue;
        // Parsed in place to avoid a copy and removed again on failure. The vector must be
        // complete before rows are collected, since growing it would invalidate their pointers.
        anims.emplace_back();
        if (!Animation::parse(r, palette, anims.back())) anims.pop_back();
    }
    PictureCache pictures(book, palette);
    // A baked armature is shown twice: as its recipe poses it and as the game plays its flipbook.
    std::vector<std::unique_ptr<Flipbook>> flipbooks;
    // Baked cells take precedence over recipe pictures, and the first flipbook that knows the name
    // wins. The list is captured by reference, so flipbooks added later are found too.
    AnimationPreview::Lookup lookup = [&](const std::string& name) {
        for (const auto& f : flipbooks)
            if (cairo_surface_t* cell = f->picture(name)) return cell;
        return pictures.get(name);
    };
    std::vector<MovementRow> rows;
    auto addRows = [&rows](const Animation& a, const AnimArmature& arm, bool baked) {
        // Without a slash rfind gives npos, and adding 1 wraps to 0, which keeps the whole name.
        std::string file = a.file.substr(a.file.rfind('/') + 1), note = baked ? "  (baked)" : "";
        rows.push_back({file + "  " + arm.name + "  (rest pose)" + note, &arm, nullptr});
        for (const AnimMovement& m : arm.movements)
            rows.push_back({arm.name + "  " + m.name + (m.loop ? "  (loop)" : "") + note, &arm, &m});
    };
    for (const Animation& a : anims) {
        const Animation* baked = nullptr;
        if (std::any_of(a.armatures.begin(), a.armatures.end(), [](const AnimArmature& arm) { return bool(arm.bake); })) {
            flipbooks.push_back(std::make_unique<Flipbook>());
            // Baking reads straight from the picture cache, not through lookup, so cells of
            // earlier flipbooks cannot become its source. If it fails, only the recipe's own rows
            // are listed.
            if (flipbooks.back()->bake(a, [&](const std::string& name) { return pictures.get(name); }))
                baked = &flipbooks.back()->animation();
        }
        for (size_t i = 0; i < a.armatures.size(); ++i) {
            addRows(a, a.armatures[i], false);
            // The same index is used in both animations, so the flipbook's must keep its armatures
            // in the recipe's order.
            if (baked && a.armatures[i].bake) addRows(*baked, baked->armatures[i], true);
        }
    }
    bool ok = true;
    int pages = int((rows.size() + rowsPerPage - 1) / rowsPerPage);
    for (int page = 0; page < pages; ++page) {
        Canvas sheet(frames * cell, rowsPerPage * (cell + label), palette, "animation contact sheet");
        cairo_t* cr = sheet.cr();
        cairo_set_source_rgb(cr, 0.86, 0.84, 0.9);
        cairo_paint(cr);
        for (int i = 0; i < rowsPerPage && page * rowsPerPage + i < int(rows.size()); ++i) {
            const MovementRow& row = rows[size_t(page * rowsPerPage + i)];
            double y = i * (cell + label);
            // A rest pose has no time line and takes a single cell.
            int count = row.movement ? frames : 1;
            double length = row.movement ? row.movement->duration : 0;
            // One scale for the whole row, so the frames compare.
            AnimationPreview::Box box;
            // The samples include both ends: a duration of 60 is shown at 0, 15, 30, 45 and 60.
            for (int f = 0; f < count; ++f)
                AnimationPreview::extent(*row.armature, row.movement, length * f / (frames - 1), lookup, box);
            // With nothing to measure, a 20 × 20 box around the origin keeps the division below
            // from dividing by zero.
            if (box.empty()) box = {-10, -10, 10, 10};
            double k = std::min(1.0, (cell - 10) / std::max(box.x1 - box.x0, box.y1 - box.y0));
            for (int f = 0; f < count; ++f) {
                double x = f * cell, frame = length * f / (frames - 1);
                cairo_save(cr);
                cairo_rectangle(cr, x + 1, y + label, cell - 2, cell - 2);
                cairo_set_source_rgb(cr, f % 2 ? 0.36 : 0.42, 0.3, 0.5);
                cairo_fill_preserve(cr);
                // Parts reaching beyond the cell are cut off; the restore after drawing lifts this
                // clip again.
                cairo_clip(cr);
                // The box centre is multiplied by k because the shift is made before scaling. For
                // a box from 0 to 320 and k = 0.5, the first cell shifts by 85 - 80 = 5, and the
                // drawing spans 5 to 165.
                cairo_translate(cr, x + cell / 2.0 - (box.x0 + box.x1) / 2 * k, y + label + cell / 2.0 - (box.y0 + box.y1) / 2 * k);
                cairo_scale(cr, k, k);
                AnimationPreview::draw(cr, *row.armature, row.movement, frame, lookup);
                cairo_restore(cr);
                TextStyle st;
                st.fill = "white";
                st.lineWidth = 0;
                char text[32];
                // Only the label drops the fraction: 7.5 is drawn as such but reads "7".
                std::snprintf(text, sizeof text, "%d", int(frame));
                if (row.movement) sheet.text(x + 14, y + label + 12, 11, text, st);
            }
            TextStyle st;
            st.fill = "ink";
            st.lineWidth = 0;
            st.align = -1;
            sheet.text(6, y + label / 2.0, 14, row.label, st);
        }
        char file[64];
        std::snprintf(file, sizeof file, "/animations_%02d.png", page + 1);
        ok = PngFile::write(dir + file, sheet.surface()) && ok;
    }
    std::printf("assetgen: %d animation pages of %zu movements in %s\n", pages, rows.size(), dir.c_str());
    return ok;
}

}  // namespace assetgen
