#pragma once

#include "engine/math/Rect.h"

namespace ze {

// Collects the quads of one frame and draws them in as few draw calls as the texture, shader
// and blend runs allow. Without GL (the none back-end) it batches the same way and draws nothing.
class Renderer {
public:
    explicit Renderer(bool useGL);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: clears the frame to black and maps the design area onto viewport
    // (frame pixels, origin bottom-left).
    void beginFrame(const Size& framePixels, const Rect& viewport, const Size& designSize);
    // Draws what is still batched.
    void endFrame();

    unsigned getDrawCallCount() const;  // draw calls of the last frame
    unsigned getQuadCount() const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
