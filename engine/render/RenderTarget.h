#pragma once

#include <cstdint>

namespace ze {

class Image;

// A framebuffer object with an RGBA8 colour texture and a depth/stencil buffer: the offscreen
// back-end draws the whole frame into one, and its pixels can be read back for screenshots.
class RenderTarget {
public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Needs a current context; false (with a log line) when the framebuffer is incomplete.
    bool init(int width, int height);
    uint32_t getFramebuffer() const { return m_framebuffer; }
    uint32_t getColorTexture() const { return m_colorTexture; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }

    // Reads width x height pixels of framebuffer (0 = the default one) into out, top row first.
    static bool readPixels(uint32_t framebuffer, int width, int height, Image& out);

private:
    void destroy();

    uint32_t m_framebuffer = 0, m_colorTexture = 0, m_depthStencil = 0;
    int m_width = 0, m_height = 0;
};

}  // namespace ze
