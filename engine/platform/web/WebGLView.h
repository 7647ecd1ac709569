#pragma once

#include <deque>
#include <functional>
#include <string>

#include "engine/platform/GLView.h"

namespace ze {

// The browser back-end: a WebGL 1 context on the page's canvas (#canvas), whose drawing buffer is
// the frame. Mouse and touch on the canvas become touches (the mouse is touch 0, fingers 1, 2, …),
// Escape is the Back key, typed keys go to a focused text entry, and the page being hidden or
// shown becomes one background or foreground call. Browser events arrive between frames; they
// are queued and handed to the director in pollEvents, like the other back-ends' events.
class WebGLView : public GLView {
public:
    // Null (with a log line) when the page has no WebGL.
    static WebGLView* create(const std::string& title, const Size& frameSize);
    ~WebGLView() override;

    bool isOpenGLReady() const override { return m_context != 0; }
    void pollEvents(const PlatformEvents& sink) override;
    void swapBuffers() override {}
    bool saveFramebufferPng(const std::string& path) override;
    void end() override;
    void setFrameSize(const Size& size) override;

    // Called by the browser's event handlers.
    void queue(std::function<void(const PlatformEvents&)> event) { m_pending.push_back(std::move(event)); }
    // Canvas (CSS pixel) coordinates to frame pixels.
    Vec2 canvasToFrame(double x, double y) const;
    void setPageHidden(bool hidden);
    int fingerSlot(long identifier, bool create);
    void releaseFinger(long identifier);
    bool isMouseDown() const { return m_mouseDown; }
    void setMouseDown(bool down) { m_mouseDown = down; }

private:
    explicit WebGLView(const Size& frameSize);
    bool init(const std::string& title);
    void listen(bool on);

    int m_context = 0;
    bool m_hidden = false;
    bool m_mouseDown = false;
    std::deque<std::function<void(const PlatformEvents&)>> m_pending;
    std::deque<std::pair<long, int>> m_fingers;  // browser touch identifier, touch id
};

}  // namespace ze
