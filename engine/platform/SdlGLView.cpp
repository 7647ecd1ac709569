/*
 * Owns an SDL window and its GL context, drawing either to the window or, offscreen, to a render
 * target beside a hidden window. init starts video, finds a context that works and then marks the
 * render device available; end takes all this down again and also runs from the destructor, so
 * create can simply release a view whose init failed. While running, pollEvents hands SDL events
 * to the translator, and syncFrameToWindow keeps the frame size and the translator's scales in
 * step with the drawable. After end, polling, swapping and saving return at once.
 */
#include "engine/platform/SdlGLView.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"

namespace ze {

SdlGLView* SdlGLView::create(bool offscreen, const std::string& title, const Size& frameSize)
{
    if (frameSize.width < 1 || frameSize.height < 1) {
        ze::log("GLView: invalid frame size %gx%g", frameSize.width, frameSize.height);
        return nullptr;
    }
    auto* view = new SdlGLView(offscreen, frameSize);
    if (!view->init(title)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

SdlGLView::SdlGLView(bool offscreen, const Size& frameSize)
    : GLView(offscreen ? Backend::Offscreen : Backend::Window, frameSize), m_offscreen(offscreen)
{
}

SdlGLView::~SdlGLView()
{
    end();
}

bool SdlGLView::init(const std::string& title)
{
    const char* wanted = m_offscreen ? "offscreen" : nullptr;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        // Another view of this process may have started video with a different driver.
        const char* current = SDL_GetCurrentVideoDriver();
        if (wanted && current && SDL_strcmp(current, wanted) != 0)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // The hint outlives the view that set it, so a windowed view clears an "offscreen" left by an
    // earlier one; another driver named in the hint is kept.
    if (wanted)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, wanted);
    else if (!SDL_GetHint(SDL_HINT_VIDEODRIVER) || SDL_strcmp(SDL_GetHint(SDL_HINT_VIDEODRIVER), "offscreen") == 0)
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        ze::log("GLView: SDL video (%s) cannot start: %s", wanted ? wanted : "default", SDL_GetError());
        return false;
    }
    // From here on end owes SDL one matching quit of the video subsystem, even if the rest of init
    // fails.
    m_videoStarted = true;

    const GLContextAttrs attrs = Application::getGLContextAttrs();
    // SDL applies these when a window or context is created, so they have to be set before the
    // loop below.
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, attrs.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, attrs.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, attrs.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, attrs.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, attrs.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, attrs.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    const Size& frame = getFrameSize();
    Uint32 flags = SDL_WINDOW_OPENGL | (m_offscreen ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
    // GL ES 2.0 first; a desktop GL 2.1 context needs a window made for it.
    for (bool gles : {true, false}) {
        m_window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, int(frame.width),
                                    int(frame.height), flags);
        if (m_window && createContext(gles)) {
            RenderDevice::setDesktopGL(!gles);
            break;
        }
        // The next try makes its own window, so one without a context is destroyed. m_window is
        // null after the loop only if both tries failed.
        if (m_window)
            SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (!m_window) {
        ze::log("GLView: no window with a GL ES 2.0 or GL 2.1 context: %s", SDL_GetError());
        return false;
    }
    RenderDevice::setAvailable(true);
    setVSync(true);
    // Offscreen, the render target stands in for the window's framebuffer as the screen. It can
    // only be made now that a context is current.
    if (m_offscreen) {
        m_target = std::make_unique<RenderTarget>();
        if (!m_target->init(int(frame.width), int(frame.height)))
            return false;
        RenderDevice::setScreenFramebuffer(m_target->getFramebuffer());
        RenderDevice::bindScreenFramebuffer();
    }
    syncFrameToWindow();
    // SDL starts collecting text with the video on desktops; it waits for a focused entry here.
    setTextInputActive(false);
    return true;
}

bool SdlGLView::createContext(bool gles)
{
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 1);
    m_context = SDL_GL_CreateContext(m_window);
    if (m_context)
        SDL_GL_MakeCurrent(m_window, m_context);
    return m_context != nullptr;
}

void SdlGLView::syncFrameToWindow()
{
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    // Offscreen, the frame keeps the requested size and one window unit counts as one pixel.
    if (m_offscreen) {
        m_events.setFrame(getFrameSize(), 1, 1);
        return;
    }
    SDL_GL_GetDrawableSize(m_window, &dw, &dh);
    // A 960x640 window on a high-DPI display may have a 1920x1280 drawable: the frame takes the
    // drawable's size and mouse positions are scaled by 2. The base method is named explicitly,
    // because this class's override would resize the window and call back here.
    if (dw > 0 && dh > 0 && Size(float(dw), float(dh)) != getFrameSize())
        GLView::setFrameSize(Size(float(dw), float(dh)));
    m_events.setFrame(getFrameSize(), w > 0 ? float(dw) / w : 1, h > 0 ? float(dh) / h : 1);
}

void SdlGLView::setFrameSize(const Size& size)
{
    if (size.width < 1 || size.height < 1)
        return;
    GLView::setFrameSize(size);
    // The target is rebuilt only when its whole-pixel size changes, and its framebuffer is then
    // registered again as the screen.
    if (m_offscreen && m_target && (m_target->getWidth() != int(size.width) || m_target->getHeight() != int(size.height))) {
        if (m_target->init(int(size.width), int(size.height)))
            RenderDevice::setScreenFramebuffer(m_target->getFramebuffer());
    } else if (!m_offscreen && m_window) {
        SDL_SetWindowSize(m_window, int(size.width), int(size.height));
    }
    // Scales of 1 are final offscreen; for a window the sync below replaces them, along with the
    // frame size if the drawable differs from what was asked.
    m_events.setFrame(getFrameSize(), 1, 1);
    if (!m_offscreen && m_window)
        syncFrameToWindow();
}

void SdlGLView::setTextInputActive(bool active)
{
    GLView::setTextInputActive(active);
    // Compares with SDL's own state, not the stored flag, since SDL may have started collecting
    // text by itself. The application calls this on every pump, so an unchanged state must cost
    // nothing.
    if (!m_videoStarted || active == (SDL_IsTextInputActive() == SDL_TRUE))
        return;
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlGLView::setVSync(bool on)
{
    // The run loop sets this before each frame it paces, so only a change is passed on to SDL.
    if (m_offscreen || !m_context || on == m_vsync)
        return;
    m_vsync = on;
    SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void SdlGLView::pollEvents(const PlatformEvents& sink)
{
    if (!m_window)
        return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Resizes are taken in before translating, so pointer events later in the same poll
        // already use the new scales.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && !m_offscreen)
            syncFrameToWindow();
        m_events.translate(event, sink);
    }
}

void SdlGLView::swapBuffers()
{
    if (!m_context)
        return;
    if (m_offscreen)
        return;  // the frame stays in the framebuffer object for screenshots
    SDL_GL_SwapWindow(m_window);
}

bool SdlGLView::saveFramebufferPng(const std::string& path)
{
    if (!m_context)
        return false;
    Image image;
    const Size& frame = getFrameSize();
    // Framebuffer 0 is the window's own; offscreen, the target's is read instead.
    uint32_t framebuffer = m_target ? m_target->getFramebuffer() : 0;
    if (!RenderTarget::readPixels(framebuffer, int(frame.width), int(frame.height), image)) {
        ze::log("GLView: cannot read the framebuffer");
        return false;
    }
    return image.saveToFile(path);
}

void SdlGLView::end()
{
    // The target goes first, while the context that holds its GL objects still exists. Each handle
    // is cleared once freed, so a second call, such as the destructor's after the run loop has
    // ended the view, does nothing.
    if (m_context) {
        m_target.reset();
        RenderDevice::setAvailable(false);
        SDL_GL_DeleteContext(m_context);
        m_context = nullptr;
    }
    if (m_window) {
        SDL_DestroyWindow(m_window);
        m_window = nullptr;
    }
    if (m_videoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        m_videoStarted = false;
    }
}

}  // namespace ze
