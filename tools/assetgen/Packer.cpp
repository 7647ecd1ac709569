/*
 * Lays out rectangles in two steps: the texture width is fixed first from the total padded area,
 * then rows are filled at that width and the height follows from where the last row ends.
 */
#include "Packer.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace assetgen {

namespace {

int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

}  // namespace

Packer::Result Packer::pack(const std::vector<PackedRect>& sizes, int padding) {
    Result res;
    res.rects = sizes;
    double area = 0;
    int widest = 1;
    for (auto& r : sizes) {
        area += double(r.w + 2 * padding) * (r.h + 2 * padding);
        widest = std::max(widest, r.w + 2 * padding);
    }
    std::vector<size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return sizes[a].h > sizes[b].h; });
    // The extra 15% allows for space the rows waste, and widest makes sure any rectangle fits an
    // empty row. A total area of 10000 gives sqrt(11500), about 107.2, so 108 and then 128.
    res.width = std::max(nextPowerOfTwo(widest), nextPowerOfTwo(int(std::ceil(std::sqrt(area * 1.15)))));
    int x = 0, y = 0, rowHeight = 0;
    for (size_t i : order) {
        int w = sizes[i].w + 2 * padding, h = sizes[i].h + 2 * padding;
        if (x + w > res.width) {
            y += rowHeight;
            x = 0;
            rowHeight = 0;
        }
        res.rects[i].x = x + padding;
        res.rects[i].y = y + padding;
        x += w;
        rowHeight = std::max(rowHeight, h);
    }
    res.height = nextPowerOfTwo(std::max(1, y + rowHeight));
    return res;
}

}  // namespace assetgen
