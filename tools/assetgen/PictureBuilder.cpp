/*
 * Draws picture recipes onto cairo surfaces and passes them on as PNG files or sprite-sheet
 * frames. render gives its caller a reference to destroy, and both writers release what they drew
 * once the output call returns.
 */
#include "PictureBuilder.h"

#include <cstdio>

#include "Canvas.h"
#include "Painter.h"
#include "PixelOps.h"
#include "PngFile.h"

namespace assetgen {

cairo_surface_t* PictureBuilder::render(const Recipe& r, const Palette& palette) {
    int w = int(r.head.num(1, 0)), h = int(r.head.num(2, 0));
    // The args test also covers the args[0] uses below. Sizes are cut to whole numbers first, so a
    // width of 0.9 becomes 0 and is refused.
    if (r.head.args.empty() || w <= 0 || h <= 0 || w > 4096 || h > 4096) {
        std::fprintf(stderr, "assetgen: %s: a picture needs a name and a size (pic NAME W H), skipped\n",
                     r.head.where.c_str());
        return nullptr;
    }
    Canvas canvas(w, h, palette, r.head.where + " " + r.head.args[0]);
    Painter::run(canvas, r.body);
    cairo_surface_flush(canvas.surface());
    if (PixelOps::isBlank(canvas.surface()))
        std::fprintf(stderr, "assetgen: %s: %s came out fully transparent\n", r.head.where.c_str(),
                     r.head.args[0].c_str());
    // The added reference keeps the pixels alive after the local canvas is gone.
    return cairo_surface_reference(canvas.surface());
}

bool PictureBuilder::writePicture(const Recipe& r, const Palette& palette, const std::string& outDir) {
    cairo_surface_t* s = render(r, palette);
    if (!s) return false;
    bool ok = PngFile::write(outDir + "/" + r.head.args[0], s);
    cairo_surface_destroy(s);
    return ok;
}

bool PictureBuilder::writeSheet(const std::string& plistName, const std::vector<const Recipe*>& frames,
                                const std::vector<SpriteSheet::Frame>& extra, const Palette& palette,
                                const std::string& outDir) {
    std::vector<SpriteSheet::Frame> drawn;
    for (const Recipe* r : frames)
        if (cairo_surface_t* s = render(*r, palette)) drawn.push_back({r->head.args[0], s});
    // Marks where the frames drawn here end. The extra ones appended after it belong to the caller
    // and must not be destroyed below.
    size_t owned = drawn.size();
    drawn.insert(drawn.end(), extra.begin(), extra.end());
    bool ok = SpriteSheet::write(plistName, drawn, outDir);
    for (size_t i = 0; i < owned; ++i) cairo_surface_destroy(drawn[i].surface);
    return ok;
}

}  // namespace assetgen
