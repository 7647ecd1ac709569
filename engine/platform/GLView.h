#pragma once

#include <functional>
#include <string>

#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/math/Rect.h"
#include "engine/scene/ViewSurface.h"

namespace ze {

enum class ResolutionPolicy { ShowAll };

// What the platform reports back to the director while pumping its events.
struct PlatformEvents {
    std::function<void(TouchPhase, int id, const Vec2& framePoint)> touch;  // frame pixels, y down
    std::function<void(KeyCode, bool pressed)> key;
    // Typed text (UTF-8) and editing keys, while text input is on.
    std::function<void(const std::string& utf8)> text;
    std::function<void(TextEditKey)> textEdit;
    std::function<void()> quit;
    std::function<void()> enterBackground;
    std::function<void()> enterForeground;
};

enum class Backend { Window, Offscreen, None };

// The drawing surface and its input. The base class keeps the frame and design sizes and the
// show-all mapping between them; a back-end supplies the surface itself.
class GLView : public ViewSurface {
public:
    // Creates the back-end's surface: a window titled title, an offscreen framebuffer, or none.
    // Null (with a log line) when the back-end cannot start.
    static GLView* create(Backend backend, const std::string& title, const Size& frameSize);

    virtual void pollEvents(const PlatformEvents& sink) = 0;
    // Writes what was last drawn as a PNG; false when there is nothing to read or the write fails.
    virtual bool saveFramebufferPng(const std::string& path) = 0;
    virtual void end() {}
    // Whether a swap waits for the display's refresh (on by default where the back-end can).
    virtual void setVSync(bool) {}
    // Text input on (a text entry has the focus: the platform collects typed text and shows its
    // on-screen keyboard) or off.
    virtual void setTextInputActive(bool active) { m_textInputActive = active; }
    bool isTextInputActive() const { return m_textInputActive; }

    Backend getBackend() const { return m_backend; }
    const Size& getFrameSize() const override { return m_frameSize; }
    virtual void setFrameSize(const Size& size);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const override { return m_designSize; }
    const Rect& getViewportRect() const override { return m_viewport; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    // Frame pixels (origin top-left, y down) to design units (origin bottom-left, y up).
    Vec2 frameToDesign(const Vec2& framePoint) const;

    GLView* asGLView() final { return this; }

protected:
    explicit GLView(Backend backend, const Size& frameSize);
    void updateDesignResolution();

private:
    Backend m_backend;
    Size m_frameSize;
    Size m_designSize;
    ResolutionPolicy m_policy = ResolutionPolicy::ShowAll;
    Rect m_viewport;
    float m_scaleX = 1, m_scaleY = 1;
    bool m_textInputActive = false;
};

}  // namespace ze
