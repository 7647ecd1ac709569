#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Writes pictures as PNG RGBA with straight alpha and no time or text chunks, so the same
// pixels always give the same bytes.
class PngFile {
public:
    static bool write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    static bool write(const std::string& path, cairo_surface_t* argb);
};

}  // namespace assetgen
