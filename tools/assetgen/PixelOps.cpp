/*
 * Reads and changes the raw pixels of cairo image surfaces. Colour surfaces are treated as ARGB32:
 * one 32-bit value per pixel with alpha in the top byte and colours already multiplied by it. blur
 * instead expects one byte per pixel, as in the masks alphaOf makes. Surfaces are flushed before
 * their data is touched, and marked dirty after a change so that cairo notices it. Rows are
 * reached through the stride, because cairo may pad them.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

std::vector<uint8_t> PixelOps::toStraightRgba(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    std::vector<uint8_t> out(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        uint8_t* o = &out[size_t(y) * w * 4];
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            unsigned a = p >> 24;
            unsigned r = (p >> 16) & 255, g = (p >> 8) & 255, b = p & 255;
            if (a == 0) {
                r = g = b = 0;
            } else if (a < 255) {
                // Undoes the multiplication by alpha, with a / 2 added to round to nearest. For a
                // = 128 and a stored 64 this gives 16384 / 128 = 128. The cap handles a channel
                // larger than its alpha.
                r = std::min(255u, (r * 255 + a / 2) / a);
                g = std::min(255u, (g * 255 + a / 2) / a);
                b = std::min(255u, (b * 255 + a / 2) / a);
            }
            o[4 * x] = uint8_t(r);
            o[4 * x + 1] = uint8_t(g);
            o[4 * x + 2] = uint8_t(b);
            o[4 * x + 3] = uint8_t(a);
        }
    }
    return out;
}

cairo_surface_t* PixelOps::alphaOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    // The mask is a new surface that the caller has to destroy.
    cairo_surface_t* m = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    cairo_surface_flush(m);
    int ss = cairo_image_surface_get_stride(s), ms = cairo_image_surface_get_stride(m);
    const uint8_t* src = cairo_image_surface_get_data(s);
    uint8_t* dst = cairo_image_surface_get_data(m);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(src + size_t(y) * ss);
        for (int x = 0; x < w; ++x) dst[size_t(y) * ms + x] = uint8_t(row[x] >> 24);
    }
    cairo_surface_mark_dirty(m);
    return m;
}

void PixelOps::blur(cairo_surface_t* m, int radius) {
    if (radius <= 0) return;
    cairo_surface_flush(m);
    int w = cairo_image_surface_get_width(m), h = cairo_image_surface_get_height(m);
    int stride = cairo_image_surface_get_stride(m);
    uint8_t* d = cairo_image_surface_get_data(m);
    std::vector<int> line(std::max(w, h));
    // Averages one row (step 1) or one column (step = stride) in place. The values are copied to
    // line first, because the window still needs originals that have been overwritten in base.
    auto pass = [&](int count, int step, uint8_t* base) {
        // Pixels beyond the edge count as 0 but n stays the same, so the mask fades at its
        // borders. With radius 1, a line of 255s starts with 510 / 3 = 170.
        int sum = 0, n = 2 * radius + 1;
        for (int i = 0; i < count; ++i) line[i] = base[size_t(i) * step];
        for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? line[i] : 0;
        for (int i = 0; i < count; ++i) {
            base[size_t(i) * step] = uint8_t(sum / n);
            // Slides the window by one, adding the pixel that enters and dropping the one that
            // leaves, so the cost per pixel does not grow with the radius.
            int add = i + radius + 1, sub = i - radius;
            sum += (add < count ? line[add] : 0) - (sub >= 0 ? line[sub] : 0);
        }
    };
    // Three rounds of box averaging come close to a Gaussian blur and spread the mask up to three
    // times the radius.
    for (int k = 0; k < 3; ++k) {
        for (int y = 0; y < h; ++y) pass(w, 1, d + size_t(y) * stride);
        for (int x = 0; x < w; ++x) pass(h, stride, d + x);
    }
    cairo_surface_mark_dirty(m);
}

void PixelOps::adjust(cairo_surface_t* s, double bright, double gray) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t p = row[x];
            double a = p >> 24;
            if (a == 0) continue;
            double c[3] = {double((p >> 16) & 255), double((p >> 8) & 255), double(p & 255)};
            // Taken before the loop changes any channel, so all three move towards the same grey.
            double lum = 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2];
            for (double& v : c) {
                v += (lum - v) * gray;
                // Full white at this opacity is a, not 255, because colours are multiplied by
                // alpha. With a = 200 and bright = 0.5, a channel of 100 becomes 150.
                v += (a - v) * bright;
                // A channel above its alpha would not be a valid premultiplied pixel.
                v = std::clamp(std::round(v), 0.0, a);
            }
            row[x] = (uint32_t(a) << 24) | (uint32_t(c[0]) << 16) | (uint32_t(c[1]) << 8) | uint32_t(c[2]);
        }
    }
    cairo_surface_mark_dirty(s);
}

bool PixelOps::isBlank(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24) return false;
    }
    return true;
}

}  // namespace assetgen
