#pragma once

#include <SDL2/SDL.h>

#include <memory>

#include "engine/platform/GLView.h"
#include "engine/platform/SdlEventTranslator.h"

namespace ze {

class RenderTarget;

// The window and offscreen back-ends: an SDL window with a GL ES 2.0 context (desktop GL 2.1
// when ES is not available), vsync on unless the frame loop turns it off. Offscreen uses SDL's
// "offscreen" video driver (EGL, no display needed) and draws every frame into a framebuffer
// object of the frame size, which saveFramebufferPng reads back.
class SdlGLView : public GLView {
public:
    // Null (with a log line) when SDL or the context cannot start.
    static SdlGLView* create(bool offscreen, const std::string& title, const Size& frameSize);
    ~SdlGLView() override;

    bool isOpenGLReady() const override { return m_context != nullptr; }
    void pollEvents(const PlatformEvents& sink) override;
    void swapBuffers() override;
    bool saveFramebufferPng(const std::string& path) override;
    void end() override;
    void setFrameSize(const Size& size) override;
    void setTextInputActive(bool active) override;
    void setVSync(bool on) override;

private:
    SdlGLView(bool offscreen, const Size& frameSize);
    bool init(const std::string& title);
    bool createContext(bool gles);
    void syncFrameToWindow();

    bool m_offscreen;
    bool m_videoStarted = false;
    bool m_vsync = false;
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::unique_ptr<RenderTarget> m_target;
    SdlEventTranslator m_events;
};

}  // namespace ze
