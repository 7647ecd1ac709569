/*
 * Maps SDL events to calls on the sink, skipping callbacks that are not set. translate is the
 * entry point, and it keeps just enough state between events to pair them up: whether the left
 * mouse button is down, which touch id each finger holds and whether the app is in the background.
 * setFrame has to be called before pointer events and again after each resize, because fingers
 * arrive as fractions of the window and the mouse in window coordinates.
 */
#include "engine/platform/SdlEventTranslator.h"

#include <set>

namespace ze {

namespace {

KeyCode keyFor(SDL_Keycode key)
{
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_MENU: return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return KeyCode::Enter;
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_LEFT: return KeyCode::Left;
    case SDLK_RIGHT: return KeyCode::Right;
    case SDLK_UP: return KeyCode::Up;
    case SDLK_DOWN: return KeyCode::Down;
    default: return KeyCode::Unknown;
    }
}

}  // namespace

void SdlEventTranslator::setFrame(const Size& framePixels, float pointScaleX, float pointScaleY)
{
    m_frame = framePixels;
    // A scale of zero or less would collapse or mirror the mouse positions, so 1 takes its place.
    m_pointScaleX = pointScaleX > 0 ? pointScaleX : 1;
    m_pointScaleY = pointScaleY > 0 ? pointScaleY : 1;
}

void SdlEventTranslator::touch(const PlatformEvents& sink, TouchPhase phase, int id, float x, float y)
{
    if (sink.touch)
        sink.touch(phase, id, Vec2(x, y));
}

void SdlEventTranslator::background(const PlatformEvents& sink, bool enter)
{
    // Several SDL events report the same change (app and window events); tell it once.
    if (m_inBackground == enter)
        return;
    // Recorded before the callback runs and even when none is set, so a repeated report is still
    // recognised.
    m_inBackground = enter;
    const auto& callback = enter ? sink.enterBackground : sink.enterForeground;
    if (callback)
        callback();
}

// Finds the touch id a finger holds. Only a press may create one; for a motion or lift of an
// unknown finger the result is -1, and translate drops the event.
int SdlEventTranslator::fingerSlot(SDL_FingerID finger, bool create)
{
    auto it = m_fingers.find(finger);
    if (it != m_fingers.end())
        return it->second;
    if (!create)
        return -1;
    // With ids 1 and 3 held, the next finger gets 2. Ids stay small and no two fingers that are
    // down share one.
    std::set<int> used;
    for (const auto& entry : m_fingers)
        used.insert(entry.second);
    int slot = 1;  // the lowest free id above the mouse's 0
    while (used.count(slot))
        ++slot;
    m_fingers[finger] = slot;
    return slot;
}

void SdlEventTranslator::editKey(const SDL_KeyboardEvent& key, const PlatformEvents& sink)
{
    // A held Backspace repeats; Return ends the entry once.
    if (key.type != SDL_KEYDOWN || !sink.textEdit)
        return;
    if (key.keysym.sym == SDLK_BACKSPACE)
        sink.textEdit(TextEditKey::Backspace);
    else if (!key.repeat && (key.keysym.sym == SDLK_RETURN || key.keysym.sym == SDLK_KP_ENTER))
        sink.textEdit(TextEditKey::Return);
}

void SdlEventTranslator::translate(const SDL_Event& event, const PlatformEvents& sink)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touches also arrive as synthetic mouse events; the finger events carry them.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            break;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // A press while already down, or a release while up, is dropped, so Began and Ended
        // strictly alternate for touch 0.
        if (down == m_mouseDown)
            break;
        m_mouseDown = down;
        touch(sink, down ? TouchPhase::Began : TouchPhase::Ended, 0, event.button.x * m_pointScaleX,
              event.button.y * m_pointScaleY);
        break;
    }
    case SDL_MOUSEMOTION:
        // Movement counts only while the button is held; a hovering mouse makes no touch.
        if (event.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
            touch(sink, TouchPhase::Moved, 0, event.motion.x * m_pointScaleX, event.motion.y * m_pointScaleY);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        int slot = fingerSlot(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
        if (slot < 0)
            break;
        TouchPhase phase = event.type == SDL_FINGERDOWN   ? TouchPhase::Began
                           : event.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
        // The id is freed before the callback, while slot still carries it for this last Ended.
        // Without the erase, the id would stay taken after the finger lifted.
        if (event.type == SDL_FINGERUP)
            m_fingers.erase(event.tfinger.fingerId);
        // Finger positions run from 0 to 1 across the window: x = 0.25 on a 1920-pixel frame
        // becomes 480.
        touch(sink, phase, slot, event.tfinger.x * m_frame.width, event.tfinger.y * m_frame.height);
        break;
    }
    case SDL_TEXTINPUT:
        if (sink.text)
            sink.text(event.text.text);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Comes before the repeat check, so a held Backspace keeps deleting, while the key
        // callback below hears just the first press. Return goes to both callbacks.
        editKey(event.key, sink);
        if (event.key.repeat)
            break;
        KeyCode key = keyFor(event.key.keysym.sym);
        if (key != KeyCode::Unknown && sink.key)
            sink.key(key, event.type == SDL_KEYDOWN);
        break;
    }
    case SDL_QUIT:
        if (sink.quit)
            sink.quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND: background(sink, true); break;
    case SDL_APP_DIDENTERFOREGROUND: background(sink, false); break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_MINIMIZED)
            background(sink, true);
        else if (event.window.event == SDL_WINDOWEVENT_RESTORED)
            background(sink, false);
        break;
    default: break;
    }
}

}  // namespace ze
