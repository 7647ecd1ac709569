#include "PictureBuilder.h"

#include <cstdio>
#include <filesystem>

#include "Canvas.h"
#include "Packer.h"
#include "Painter.h"
#include "PixelOps.h"
#include "PlistWriter.h"
#include "PngFile.h"

namespace assetgen {

namespace fs = std::filesystem;

cairo_surface_t* PictureBuilder::render(const Recipe& r, const Palette& palette) {
    int w = int(r.head.num(1, 0)), h = int(r.head.num(2, 0));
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
                                const Palette& palette, const std::string& outDir) {
    std::vector<cairo_surface_t*> surfaces;
    std::vector<std::string> names;
    std::vector<PackedRect> sizes;
    for (const Recipe* r : frames) {
        cairo_surface_t* s = render(*r, palette);
        if (!s) continue;
        surfaces.push_back(s);
        names.push_back(r->head.args[0]);
        sizes.push_back({0, 0, cairo_image_surface_get_width(s), cairo_image_surface_get_height(s)});
    }
    Packer::Result packed = Packer::pack(sizes, 2);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* cr = cairo_create(sheet);
    std::string textureName = fs::path(plistName).replace_extension(".png").filename().string();
    PlistWriter plist;
    pugi::xml_node frameDicts = PlistWriter::addDict(plist.root(), "frames");
    auto rectText = [](int x, int y, int w, int h) {
        return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
    };
    auto sizeText = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const PackedRect& p = packed.rects[i];
        cairo_set_source_surface(cr, surfaces[i], p.x, p.y);
        cairo_paint(cr);
        pugi::xml_node frame = PlistWriter::addDict(frameDicts, names[i]);
        PlistWriter::addString(frame, "frame", rectText(p.x, p.y, p.w, p.h));
        PlistWriter::addString(frame, "offset", "{0,0}");
        PlistWriter::addBool(frame, "rotated", false);
        PlistWriter::addString(frame, "sourceColorRect", rectText(0, 0, p.w, p.h));
        PlistWriter::addString(frame, "sourceSize", sizeText(p.w, p.h));
        cairo_surface_destroy(surfaces[i]);
    }
    pugi::xml_node metadata = PlistWriter::addDict(plist.root(), "metadata");
    PlistWriter::addInteger(metadata, "format", 2);
    PlistWriter::addString(metadata, "textureFileName", textureName);
    PlistWriter::addString(metadata, "realTextureFileName", textureName);
    PlistWriter::addString(metadata, "size", sizeText(packed.width, packed.height));
    cairo_destroy(cr);
    std::string base = outDir + "/" + plistName;
    bool ok = PngFile::write(fs::path(base).replace_extension(".png").string(), sheet);
    cairo_surface_destroy(sheet);
    return plist.save(base) && ok;
}

}  // namespace assetgen
