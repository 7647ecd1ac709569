#pragma once

#include <cairo.h>
#include <string>
#include <vector>

namespace assetgen {

// Packs named pictures into one texture and writes it as a PNG beside a format-2 sprite-sheet
// property list naming each frame's place in it.
class SpriteSheet {
public:
    struct Frame {
        std::string name;
        cairo_surface_t* surface = nullptr;  // not owned
    };
    // plistName is relative to outDir; the texture takes its name with ".png".
    static bool write(const std::string& plistName, const std::vector<Frame>& frames, const std::string& outDir);
};

}  // namespace assetgen
