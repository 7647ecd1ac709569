/*
 * Loads, saves and edits RGBA8 pictures, using libpng's simplified API for the PNG work. Loading a
 * file reads its bytes and passes them to the memory loader, which checks the header before it
 * allocates pixels. The members are replaced only once the input has been accepted, so a failed
 * load keeps the earlier picture. The editing methods change the same tightly packed buffer in
 * place.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

bool Image::initWithImageFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (!FileUtils::readFile(path, bytes)) {
        ze::log("Image: cannot read \"%s\"", path.c_str());
        return false;
    }
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog)
{
    png_image image;
    // libpng expects the struct to be zero apart from the version before its first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!data || size == 0 || !png_image_begin_read_from_memory(&image, data, size)) {
        ze::log("Image: \"%s\" is not a readable PNG%s%s", nameForLog.c_str(), image.warning_or_error ? ": " : "",
                image.warning_or_error ? image.message : "");
        png_image_free(&image);
        return false;
    }
    if (image.width > kMaxSide || image.height > kMaxSide) {
        ze::log("Image: \"%s\" claims %ux%u pixels, more than the %u a side this engine loads", nameForLog.c_str(),
                static_cast<unsigned>(image.width), static_cast<unsigned>(image.height), kMaxSide);
        // The header read succeeded and holds decoder state, which must be freed when the read is
        // abandoned. A finished read frees it by itself, so the success path has no such call.
        png_image_free(&image);
        return false;
    }
    // Must come before PNG_IMAGE_SIZE, which depends on the format: as RGBA, a 10x10 picture needs
    // 400 bytes.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        ze::log("Image: \"%s\" cannot be decoded: %s", nameForLog.c_str(), image.message);
        png_image_free(&image);
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = static_cast<int>(image.width);
    m_height = static_cast<int>(image.height);
    m_premultiplied = false;
    return true;
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        return false;
    // Widening the first factor makes the whole product a size_t, so it does not overflow int.
    m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * height * 4);
    m_width = width;
    m_height = height;
    m_premultiplied = false;
    return true;
}

bool Image::saveToFile(const std::string& path) const
{
    if (!isValid())
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(m_width);
    image.height = static_cast<png_uint_32>(m_height);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, m_pixels.data(), 0, nullptr)) {
        ze::log("Image: cannot write \"%s\": %s", path.c_str(), image.message);
        return false;
    }
    return true;
}

void Image::premultiplyAlpha()
{
    // Multiplying a second time would darken translucent pixels.
    if (m_premultiplied)
        return;
    // Adding 127 rounds to the nearest value: colour 201 at alpha 128 gives 25855 / 255 = 101,
    // where plain division would give 100.
    for (size_t i = 0; i + 3 < m_pixels.size(); i += 4) {
        unsigned a = m_pixels[i + 3];
        for (size_t c = 0; c < 3; ++c)
            m_pixels[i + c] = static_cast<uint8_t>((m_pixels[i + c] * a + 127) / 255);
    }
    m_premultiplied = true;
}

uint32_t Image::getPixelRGBA(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    const uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
    // Red lands in the top byte and alpha in the lowest, so opaque red reads as 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

void Image::flipVertically()
{
    size_t stride = static_cast<size_t>(m_width) * 4;
    // Swaps rows from the outside in. The middle row of an odd height stays put, and an empty
    // picture skips the loop.
    for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(m_pixels.begin() + top * stride, m_pixels.begin() + (top + 1) * stride,
                         m_pixels.begin() + bottom * stride);
}

}  // namespace ze
