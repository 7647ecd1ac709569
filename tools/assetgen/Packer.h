#pragma once

#include <vector>

namespace assetgen {

struct PackedRect {
    int x = 0, y = 0, w = 0, h = 0;
};

// Shelf packing into a power-of-two texture: tallest first, left to right, rows top to bottom,
// with transparent padding around every rectangle so linear filtering never bleeds.
class Packer {
public:
    struct Result {
        std::vector<PackedRect> rects;  // in input order
        int width = 0, height = 0;
    };
    static Result pack(const std::vector<PackedRect>& sizes, int padding);
};

}  // namespace assetgen
