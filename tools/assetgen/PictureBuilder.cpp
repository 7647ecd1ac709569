#include "PictureBuilder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Canvas.h"
#include "Packer.h"
#include "Painter.h"
#include "PixelOps.h"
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
    std::ostringstream plist;
    plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
          << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
             "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
          << "<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
    for (size_t i = 0; i < surfaces.size(); ++i) {
        const PackedRect& p = packed.rects[i];
        cairo_set_source_surface(cr, surfaces[i], p.x, p.y);
        cairo_paint(cr);
        plist << "<key>" << names[i] << "</key>\n<dict>\n"
              << "<key>frame</key><string>{{" << p.x << "," << p.y << "},{" << p.w << "," << p.h << "}}</string>\n"
              << "<key>offset</key><string>{0,0}</string>\n"
              << "<key>rotated</key><false/>\n"
              << "<key>sourceColorRect</key><string>{{0,0},{" << p.w << "," << p.h << "}}</string>\n"
              << "<key>sourceSize</key><string>{" << p.w << "," << p.h << "}</string>\n"
              << "</dict>\n";
        cairo_surface_destroy(surfaces[i]);
    }
    plist << "</dict>\n<key>metadata</key>\n<dict>\n"
          << "<key>format</key><integer>2</integer>\n"
          << "<key>textureFileName</key><string>" << textureName << "</string>\n"
          << "<key>realTextureFileName</key><string>" << textureName << "</string>\n"
          << "<key>size</key><string>{" << packed.width << "," << packed.height << "}</string>\n"
          << "</dict>\n</dict>\n</plist>\n";
    cairo_destroy(cr);
    std::string base = outDir + "/" + plistName;
    bool ok = PngFile::write(fs::path(base).replace_extension(".png").string(), sheet);
    cairo_surface_destroy(sheet);
    std::ofstream out(base, std::ios::binary);
    out << plist.str();
    return ok && bool(out);
}

}  // namespace assetgen
