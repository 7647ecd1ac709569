/*
 * Lays out a set of pictures with Packer, paints them into one ARGB32 surface and describes the
 * same rectangles in a property list. A single loop does both the painting and the frame entries,
 * so picture and list share their positions. The PNG and the list are then written side by side
 * under one base name.
 */
#include "SpriteSheet.h"

#include <filesystem>

#include "Packer.h"
#include "PlistWriter.h"
#include "PngFile.h"

namespace assetgen {

namespace fs = std::filesystem;

bool SpriteSheet::write(const std::string& plistName, const std::vector<Frame>& frames, const std::string& outDir) {
    std::vector<PackedRect> sizes;
    for (const Frame& f : frames)
        sizes.push_back({0, 0, cairo_image_surface_get_width(f.surface), cairo_image_surface_get_height(f.surface)});
    // The loop below takes rects[i] as the place of frames[i], so it relies on the packer keeping
    // the input order.
    Packer::Result packed = Packer::pack(sizes, 2);
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, packed.width, packed.height);
    cairo_t* cr = cairo_create(sheet);
    // File name only, as the PNG lies in the list's own folder: "ui/icons.plist" refers to
    // "icons.png".
    std::string textureName = fs::path(plistName).replace_extension(".png").filename().string();
    PlistWriter plist;
    pugi::xml_node frameDicts = PlistWriter::addDict(plist.root(), "frames");
    auto rectText = [](int x, int y, int w, int h) {
        return "{{" + std::to_string(x) + "," + std::to_string(y) + "},{" + std::to_string(w) + "," + std::to_string(h) + "}}";
    };
    auto sizeText = [](int w, int h) { return "{" + std::to_string(w) + "," + std::to_string(h) + "}"; };
    for (size_t i = 0; i < frames.size(); ++i) {
        const PackedRect& p = packed.rects[i];
        cairo_set_source_surface(cr, frames[i].surface, p.x, p.y);
        cairo_paint(cr);
        pugi::xml_node frame = PlistWriter::addDict(frameDicts, frames[i].name);
        PlistWriter::addString(frame, "frame", rectText(p.x, p.y, p.w, p.h));
        // Frames go in untrimmed and unrotated, so the offset is zero and the source rectangle is
        // the full picture.
        PlistWriter::addString(frame, "offset", "{0,0}");
        PlistWriter::addBool(frame, "rotated", false);
        PlistWriter::addString(frame, "sourceColorRect", rectText(0, 0, p.w, p.h));
        PlistWriter::addString(frame, "sourceSize", sizeText(p.w, p.h));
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
    // save() stands first so that the list is written even when the PNG failed.
    return plist.save(base) && ok;
}

}  // namespace assetgen
