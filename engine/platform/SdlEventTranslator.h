#pragma once

#include <SDL2/SDL.h>

#include <map>

#include "engine/math/Size.h"
#include "engine/platform/GLView.h"

namespace ze {

// Turns SDL events into what the director hears: mouse and fingers become touches in frame
// pixels (y down; the mouse is touch 0, fingers 1, 2, … while they are down), Escape and the
// Android Back key become KeyCode::Back, typed text and Backspace / Return go to the text
// entry (Return is also KeyCode::Enter), SDL_QUIT quits, app background/foreground and window
// minimise/restore become one background and one foreground call each.
class SdlEventTranslator {
public:
    // pointScale converts window coordinates to drawable pixels (high-DPI windows).
    void setFrame(const Size& framePixels, float pointScaleX, float pointScaleY);
    void translate(const SDL_Event& event, const PlatformEvents& sink);

private:
    void touch(const PlatformEvents& sink, TouchPhase phase, int id, float x, float y);
    void background(const PlatformEvents& sink, bool enter);
    void editKey(const SDL_KeyboardEvent& key, const PlatformEvents& sink);
    int fingerSlot(SDL_FingerID finger, bool create);

    Size m_frame;
    float m_pointScaleX = 1, m_pointScaleY = 1;
    bool m_mouseDown = false;
    bool m_inBackground = false;
    std::map<SDL_FingerID, int> m_fingers;
};

}  // namespace ze
