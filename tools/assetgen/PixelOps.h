#pragma once

#include <cairo.h>
#include <cstdint>
#include <vector>

namespace assetgen {

// Pixel-level work on cairo image surfaces (ARGB32 premultiplied, or A8 masks).
class PixelOps {
public:
    // Straight-alpha RGBA bytes, rows top to bottom, as PNG wants them.
    static std::vector<uint8_t> toStraightRgba(cairo_surface_t* argb);
    // A8 copy of the alpha channel of an ARGB32 surface.
    static cairo_surface_t* alphaOf(cairo_surface_t* argb);
    // Three box-blur passes over an A8 mask (close to a gaussian of the same radius).
    static void blur(cairo_surface_t* a8, int radius);
    // Brightens towards white by amount (0..1) and removes colour by gray (0..1), keeping alpha.
    static void adjust(cairo_surface_t* argb, double bright, double gray);
    // True when every pixel is fully transparent.
    static bool isBlank(cairo_surface_t* argb);
};

}  // namespace assetgen
