#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Size.h"

namespace ze {

class Image;

// A picture on the GPU: RGBA8, premultiplied alpha, linear filtering, clamped edges.
// Without GL (RenderDevice::isAvailable() false) it is size-only: it knows its pixel size and
// draws nothing, so layouts, sprites and their tests work the same with no display. A texture
// made before a context exists stays size-only: make the view first.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Uploads image (premultiplying a copy when it is not premultiplied yet).
    bool initWithImage(const Image& image);
    // width * height * 4 bytes of premultiplied RGBA, rows top to bottom.
    bool initWithData(const uint8_t* premultipliedRgba, int width, int height);
    // A size-only texture (no pixels), whatever the context.
    bool initWithSize(int width, int height);
    // A texture of that size whose pixels stay in the picture file until a frame draws it
    // (getNameForDrawing reads and uploads them then).
    bool initDeferred(int width, int height, const std::string& pictureFile);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size(float(m_width), float(m_height)); }
    bool hasPremultipliedAlpha() const { return true; }
    // The GL texture name; 0 when size-only, not uploaded yet or when its context is gone.
    uint32_t getName() const;
    // The same, uploading deferred pixels first.
    uint32_t getNameForDrawing();

    // Linear (default) or nearest filtering, e.g. for pixel-exact bitmap fonts.
    void setAntiAliasTexParameters();
    void setAliasTexParameters();

private:
    void setFilter(int filter);

    int m_width = 0, m_height = 0;
    uint32_t m_name = 0;
    uint32_t m_generation = 0;
    int m_filter = 0;  // set by setFilter; 0: linear
    std::string m_deferredFile;
};

}  // namespace ze
