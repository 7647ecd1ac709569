#pragma once

#include <cairo.h>
#include <string>
#include <vector>

#include "Palette.h"
#include "Recipe.h"
#include "SpriteSheet.h"

namespace assetgen {

// Draws "pic NAME W H" recipes, as picture files or packed into a sprite sheet (the texture
// PNG next to a format-2 sprite-sheet property list).
class PictureBuilder {
public:
    // A new ARGB32 surface with the drawing (the caller destroys it); null for a bad header.
    static cairo_surface_t* render(const Recipe& recipe, const Palette& palette);
    static bool writePicture(const Recipe& recipe, const Palette& palette, const std::string& outDir);
    // extra: frames drawn elsewhere (baked flipbook cells) packed in with the pictures.
    static bool writeSheet(const std::string& plistName, const std::vector<const Recipe*>& frames,
                           const std::vector<SpriteSheet::Frame>& extra, const Palette& palette,
                           const std::string& outDir);
};

}  // namespace assetgen
