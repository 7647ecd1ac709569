/*
 * Turns browser callbacks into engine events and owns the WebGL context behind the canvas. The
 * handlers registered by listen() translate mouse, touch, key and visibility events into closures
 * and queue them; pollEvents() later runs those closures against the sink it is given. init()
 * creates the context, reports it to RenderDevice and registers the handlers last; end() undoes
 * this in the opposite order, because the handlers hold a raw pointer to the view. The mouse and
 * the fingers share one range of touch ids.
 */
#include "engine/platform/web/WebGLView.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderTarget.h"

namespace ze {

namespace {

constexpr const char* kCanvas = "#canvas";

WebGLView* viewOf(void* userData)
{
    return static_cast<WebGLView*>(userData);
}

// Captures its values by copy, since the closure runs in pollEvents(), long after the browser's
// event struct has gone.
void queueTouch(WebGLView* view, TouchPhase phase, int id, const Vec2& point)
{
    view->queue([phase, id, point](const PlatformEvents& sink) {
        if (sink.touch)
            sink.touch(phase, id, point);
    });
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* event, void* userData)
{
    WebGLView* view = viewOf(userData);
    // Buttons other than the main one are ignored. A move passes whatever its button field holds,
    // because that field describes a press or release and means nothing for a move.
    if (event->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE)
        return EM_FALSE;
    Vec2 point = view->canvasToFrame(double(event->targetX), double(event->targetY));
    bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        if (view->isMouseDown())
            queueTouch(view, TouchPhase::Moved, 0, point);
        return EM_FALSE;
    }
    // A release outside the canvas arrives as the pointer leaving it.
    if (down == view->isMouseDown())
        return EM_FALSE;
    // Reached only when the held state really changes, so a release followed by a leave gives one
    // Ended, and leaving with nothing pressed gives none.
    view->setMouseDown(down);
    queueTouch(view, down ? TouchPhase::Began : TouchPhase::Ended, 0, point);
    return EM_TRUE;
}

EM_BOOL onTouch(int type, const EmscriptenTouchEvent* event, void* userData)
{
    WebGLView* view = viewOf(userData);
    bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
    bool finish = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        // The list also carries fingers that did nothing in this event. When a second finger
        // lands, the first would otherwise get another Began.
        if (!touch.isChanged)
            continue;
        // Only a touchstart may claim a slot; a move or end from a finger without one gets -1 and
        // is dropped.
        int slot = view->fingerSlot(touch.identifier, start);
        if (slot < 0)
            continue;
        // The slot number is already copied, so the finger can be released before its Ended is
        // queued. A later finger may reuse the number, and queue order keeps this Ended ahead of
        // that Began.
        if (finish)
            view->releaseFinger(touch.identifier);
        TouchPhase phase = start ? TouchPhase::Began : finish ? TouchPhase::Ended : TouchPhase::Moved;
        queueTouch(view, phase, slot, view->canvasToFrame(double(touch.targetX), double(touch.targetY)));
    }
    // Handled here: the browser must not also scroll, zoom or make mouse events of it.
    return EM_TRUE;
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* event, void* userData)
{
    WebGLView* view = viewOf(userData);
    bool pressed = type == EMSCRIPTEN_EVENT_KEYDOWN;
    // Copied because the closures below outlive the event. In UTF-8 "é" starts with byte 0xC3 and
    // passes the 0x80 test below, while "F1" is two ASCII bytes and fails it.
    std::string key = event->key;
    if (pressed && view->isTextInputActive()) {
        // Backspace repeats while held, Enter acts once per press. Neither returns here, so Enter
        // is also queued as a key code further down.
        if (key == "Backspace" || (key == "Enter" && !event->repeat)) {
            TextEditKey edit = key == "Backspace" ? TextEditKey::Backspace : TextEditKey::Return;
            view->queue([edit](const PlatformEvents& sink) {
                if (sink.textEdit)
                    sink.textEdit(edit);
            });
        } else if (!event->ctrlKey && !event->metaKey && !event->altKey && !key.empty() &&
                   static_cast<unsigned char>(key[0]) >= 0x20 && (key.size() == 1 || static_cast<unsigned char>(key[0]) >= 0x80)) {
            // One printable character (its UTF-8 bytes); named keys ("Shift", "Tab") are longer ASCII.
            view->queue([key](const PlatformEvents& sink) {
                if (sink.text)
                    sink.text(key);
            });
            return EM_TRUE;
        }
    }
    // Past the text handling only the first press counts: a held arrow gives one press and, later,
    // one release.
    if (event->repeat)
        return EM_FALSE;
    KeyCode code = key == "Escape"       ? KeyCode::Back
                   : key == "Enter"      ? KeyCode::Enter
                   : key == " "          ? KeyCode::Space
                   : key == "ArrowLeft"  ? KeyCode::Left
                   : key == "ArrowRight" ? KeyCode::Right
                   : key == "ArrowUp"    ? KeyCode::Up
                   : key == "ArrowDown"  ? KeyCode::Down
                   : key == "ContextMenu" ? KeyCode::Menu
                                          : KeyCode::Unknown;
    // Returning false leaves the browser its default action for keys the game does not map, such
    // as reloading on F5.
    if (code == KeyCode::Unknown)
        return EM_FALSE;
    view->queue([code, pressed](const PlatformEvents& sink) {
        if (sink.key)
            sink.key(code, pressed);
    });
    return EM_TRUE;
}

EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* event, void* userData)
{
    viewOf(userData)->setPageHidden(event->hidden != 0);
    return EM_FALSE;
}

}  // namespace

WebGLView* WebGLView::create(const std::string& title, const Size& frameSize)
{
    // A side below 1 would truncate to a canvas of 0 pixels: 0.5 becomes 0.
    if (frameSize.width < 1 || frameSize.height < 1) {
        ze::log("GLView: invalid frame size %gx%g", frameSize.width, frameSize.height);
        return nullptr;
    }
    auto* view = new WebGLView(frameSize);
    if (!view->init(title)) {
        view->release();
        return nullptr;
    }
    view->autorelease();
    return view;
}

WebGLView::WebGLView(const Size& frameSize) : GLView(Backend::Window, frameSize) {}

WebGLView::~WebGLView()
{
    end();
}

bool WebGLView::init(const std::string& title)
{
    emscripten_set_window_title(title.c_str());
    const Size& frame = getFrameSize();
    // Sets the resolution of the drawing buffer, not the size shown on the page; canvasToFrame()
    // bridges the two.
    emscripten_set_canvas_element_size(kCanvas, int(frame.width), int(frame.height));

    const GLContextAttrs wanted = Application::getGLContextAttrs();
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // WebGL 1 is the browser's counterpart of GL ES 2.0, the API the render code is written
    // against.
    attrs.majorVersion = 1;
    attrs.minorVersion = 0;
    // The page behind the canvas must not show through the game's pixels.
    attrs.alpha = EM_FALSE;
    attrs.depth = wanted.depthBits > 0;
    attrs.stencil = wanted.stencilBits > 0;
    attrs.antialias = EM_FALSE;
    attrs.premultipliedAlpha = EM_FALSE;
    m_context = emscripten_webgl_create_context(kCanvas, &attrs);
    // Failure comes back as zero or a negative error code. It is logged first and then reset to 0,
    // because isOpenGLReady() and end() take any other value for a live context.
    if (m_context <= 0) {
        ze::log("GLView: this browser gives the page no WebGL 1 context (error %d)", m_context);
        m_context = 0;
        return false;
    }
    // The context must be current before setAvailable(true) announces it, since that call lets
    // render targets start making GL calls.
    emscripten_webgl_make_context_current(m_context);
    RenderDevice::setDesktopGL(false);
    RenderDevice::setAvailable(true);
    listen(true);
    return true;
}

// Sets or clears the whole list of handlers in one place. A null callback removes the one
// registered before, so an event added here is also removed by end().
void WebGLView::listen(bool on)
{
    void* self = on ? this : nullptr;
    auto mouse = on ? onMouse : nullptr;
    auto touch = on ? onTouch : nullptr;
    auto key = on ? onKey : nullptr;
    emscripten_set_mousedown_callback(kCanvas, self, EM_TRUE, mouse);
    emscripten_set_mouseup_callback(kCanvas, self, EM_TRUE, mouse);
    emscripten_set_mousemove_callback(kCanvas, self, EM_TRUE, mouse);
    // Replays a leave as a mouse-up through onMouse(), so that a drag off the canvas does not
    // leave the button held.
    emscripten_set_mouseleave_callback(kCanvas, self, EM_TRUE, on ? [](int, const EmscriptenMouseEvent* event, void* data) {
        return onMouse(EMSCRIPTEN_EVENT_MOUSEUP, event, data);
    } : nullptr);
    emscripten_set_touchstart_callback(kCanvas, self, EM_TRUE, touch);
    emscripten_set_touchmove_callback(kCanvas, self, EM_TRUE, touch);
    emscripten_set_touchend_callback(kCanvas, self, EM_TRUE, touch);
    emscripten_set_touchcancel_callback(kCanvas, self, EM_TRUE, touch);
    // Keys are taken from the window because a canvas receives keyboard events only while it has
    // the focus.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, self, EM_TRUE, key);
    emscripten_set_visibilitychange_callback(self, EM_TRUE, on ? onVisibility : nullptr);
}

Vec2 WebGLView::canvasToFrame(double x, double y) const
{
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    const Size& frame = getFrameSize();
    // Each axis scales on its own: a frame 1280 wide shown 640 CSS pixels wide turns x = 100 into
    // 200. A canvas with no CSS size uses a factor of 1 instead of dividing by zero.
    double sx = cssWidth > 0 ? frame.width / cssWidth : 1, sy = cssHeight > 0 ? frame.height / cssHeight : 1;
    return Vec2(float(x * sx), float(y * sy));
}

void WebGLView::setPageHidden(bool hidden)
{
    // Repeated reports of one state are dropped, so background and foreground calls alternate,
    // starting with background.
    if (hidden == m_hidden)
        return;
    m_hidden = hidden;
    queue([hidden](const PlatformEvents& sink) {
        const auto& callback = hidden ? sink.enterBackground : sink.enterForeground;
        if (callback)
            callback();
    });
    // A hidden page gets no animation frames: a slow timer still delivers the background call
    // (and keeps the director's paused loop ticking) until the page shows again.
    if (hidden)
        emscripten_set_main_loop_timing(EM_TIMING_SETTIMEOUT, 250);
    else
        emscripten_set_main_loop_timing(EM_TIMING_RAF, 1);
}

// Maps the browser's touch identifier to a small id that stays the same while the finger is down.
// With 1 and 3 taken, a new finger gets 2; an unknown identifier gives -1 unless create is set.
int WebGLView::fingerSlot(long identifier, bool create)
{
    for (const auto& [id, slot] : m_fingers)
        if (id == identifier)
            return slot;
    if (!create)
        return -1;
    int slot = 1;  // the lowest free id above the mouse's 0
    while (std::any_of(m_fingers.begin(), m_fingers.end(), [slot](const auto& entry) { return entry.second == slot; }))
        ++slot;
    m_fingers.emplace_back(identifier, slot);
    return slot;
}

void WebGLView::releaseFinger(long identifier)
{
    m_fingers.erase(std::remove_if(m_fingers.begin(), m_fingers.end(), [identifier](const auto& entry) { return entry.first == identifier; }),
                    m_fingers.end());
}

void WebGLView::pollEvents(const PlatformEvents& sink)
{
    // A handler may queue more (a listener that ends the game): deliver what was there.
    std::deque<std::function<void(const PlatformEvents&)>> events;
    // The swap empties m_pending, so what a handler queues waits for the next poll and cannot
    // invalidate the iterators of this loop.
    events.swap(m_pending);
    for (const auto& event : events)
        event(sink);
}

void WebGLView::setFrameSize(const Size& size)
{
    if (size.width < 1 || size.height < 1)
        return;
    // The base class and the canvas change together, because canvasToFrame() and
    // saveFramebufferPng() work from getFrameSize() and expect the drawing buffer to match it.
    GLView::setFrameSize(size);
    emscripten_set_canvas_element_size(kCanvas, int(size.width), int(size.height));
}

bool WebGLView::saveFramebufferPng(const std::string& path)
{
    if (!m_context)
        return false;
    Image image;
    const Size& frame = getFrameSize();
    // The drawing buffer holds this frame until the browser composites it, after the callback.
    if (!RenderTarget::readPixels(0, int(frame.width), int(frame.height), image)) {
        ze::log("GLView: cannot read the canvas");
        return false;
    }
    return image.saveToFile(path);
}

void WebGLView::end()
{
    // Lets the destructor call this again after an explicit end(), or after an init() that got no
    // context.
    if (!m_context)
        return;
    listen(false);
    // Cleared before the context goes, so that render targets destroyed later skip deleting GL
    // objects that died with it.
    RenderDevice::setAvailable(false);
    emscripten_webgl_destroy_context(m_context);
    m_context = 0;
}

}  // namespace ze
