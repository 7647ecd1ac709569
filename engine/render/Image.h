#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ze {

// An RGBA8 picture in memory, rows top to bottom, straight (not premultiplied) alpha unless
// premultiplyAlpha() was called. PNG files of any colour type decode to RGBA8.
class Image {
public:
    // The largest side a picture may have; a header claiming more is refused before any pixel
    // memory is allocated (4096 is the smallest GL ES maximum texture size in common use).
    static constexpr unsigned kMaxSide = 4096;

    Image() = default;

    // False (with a log line naming the file) when the file is missing or not a readable PNG.
    bool initWithImageFile(const std::string& path);
    bool initWithImageData(const uint8_t* data, size_t size, const std::string& nameForLog = "<memory>");
    // Copies width * height * 4 bytes of RGBA.
    bool initWithRawData(const uint8_t* rgba, int width, int height);

    // Writes a PNG (RGBA8); false when the file cannot be written.
    bool saveToFile(const std::string& path) const;

    void premultiplyAlpha();
    bool hasPremultipliedAlpha() const { return m_premultiplied; }

    bool isValid() const { return m_width > 0 && m_height > 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_pixels.data(); }
    uint8_t* getData() { return m_pixels.data(); }
    size_t getDataLength() const { return m_pixels.size(); }
    // The pixel at (x, y), y counted from the top row; transparent black outside the picture.
    uint32_t getPixelRGBA(int x, int y) const;

    void flipVertically();

private:
    std::vector<uint8_t> m_pixels;
    int m_width = 0, m_height = 0;
    bool m_premultiplied = false;
};

}  // namespace ze
