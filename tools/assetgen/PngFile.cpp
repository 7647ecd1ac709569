/*
 * Encodes 8-bit RGBA rows with libpng into a temporary file beside the target and renames it into
 * place once it is complete, so a failed encoding leaves an existing picture as it was. The
 * surface overload only converts the pixels and passes them on.
 */
#include "PngFile.h"

#include <png.h>

#include <cstdio>
#include <filesystem>

#include "PixelOps.h"

namespace assetgen {

bool PngFile::write(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string tmp = path + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back here, so this one branch cleans up after a failing
    // call below as well as after a failed setup.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(f);
        std::remove(tmp.c_str());
        std::fprintf(stderr, "assetgen: PNG encoding failed for %s\n", path.c_str());
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, 6);
    png_write_info(png, info);
    // rgba must hold width * height * 4 bytes with no padding between rows. The size_t cast keeps
    // the offset from overflowing int.
    for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + size_t(y) * width * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Buffered bytes may reach the disk only now, so a full disk can first show here.
    bool ok = std::fclose(f) == 0;
    ec.clear();  // a directory made by another thread at the same moment is not a failure
    if (ok) std::filesystem::rename(tmp, path, ec);
    if (!ok || ec) {
        std::fprintf(stderr, "assetgen: cannot finish %s\n", path.c_str());
        std::remove(tmp.c_str());
        return false;
    }
    return true;
}

bool PngFile::write(const std::string& path, cairo_surface_t* argb) {
    return write(path, cairo_image_surface_get_width(argb), cairo_image_surface_get_height(argb),
                 PixelOps::toStraightRgba(argb));
}

}  // namespace assetgen
