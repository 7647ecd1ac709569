// The show-all mapping of the design area onto device frames, and SDL input turned into
// touches, keys and app events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlEventTranslator.h"

using namespace ze;

namespace {

// Checks the mapping for each pairing of four design heights and four frames, using a view without
// a GL back-end since only the arithmetic matters.
TEST(ShowAllViewport, FitsEveryDesignIntoEveryFrame)
{
    const Size frames[] = {{1080, 1920}, {1536, 2048}, {1920, 1080}, {540, 960}};
    for (float designH : {720.f, 810.f, 900.f, 960.f}) {
        for (const Size& frame : frames) {
            RefPtr<GLView> view = GLView::create(Backend::None, "t", frame);
            ASSERT_TRUE(view);
            EXPECT_FALSE(view->isOpenGLReady());
            view->setDesignResolutionSize(540, designH, ResolutionPolicy::ShowAll);
            const Rect& vp = view->getViewportRect();
            // The smaller ratio lets the whole design fit. For a 1080 x 1920 frame and a 540 x 720
            // design these are 2 and 2.67, so the scale is 2, the viewport 1080 x 1440, and 240
            // pixels stay free above and below.
            float scale = std::min(frame.width / 540, frame.height / designH);
            std::string what = std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)) + " / 540x" +
                               std::to_string(int(designH));
            EXPECT_FLOAT_EQ(view->getScaleX(), scale) << what;
            EXPECT_NEAR(vp.size.width, 540 * scale, 1e-3) << what;
            EXPECT_NEAR(vp.size.height, designH * scale, 1e-3) << what;
            // Centred: equal borders on both sides, and one pair of them is zero.
            EXPECT_NEAR(vp.getMinX(), frame.width - vp.getMaxX(), 1e-3) << what;
            EXPECT_NEAR(vp.getMinY(), frame.height - vp.getMaxY(), 1e-3) << what;
            // The axis with the smaller ratio is filled completely, so at least one of the two
            // offsets has to be zero.
            EXPECT_TRUE(std::fabs(vp.getMinX()) < 1e-3 || std::fabs(vp.getMinY()) < 1e-3) << what;
            // The frame's top-left corner of the viewport is the design's top-left.
            Vec2 topLeft = view->frameToDesign(Vec2(vp.getMinX(), frame.height - vp.getMaxY()));
            // The viewport rectangle measures y from the bottom and frameToDesign takes it from
            // the top, hence the subtraction. Design y grows upwards, so the top-left corner is
            // (0, designH).
            EXPECT_TRUE(topLeft.fuzzyEquals(Vec2(0, designH), 1e-2f)) << what;
        }
    }
}

// A frame with a zero side must give null, as the scale worked out from it would be zero.
TEST(ShowAllViewport, BadFrameSizeGivesNoView)
{
    EXPECT_FALSE(GLView::create(Backend::None, "t", Size(0, 100)));
}

// Writes each callback down as one line of text, so that a whole input sequence can be compared
// with a list. The callbacks from sink capture this, so the Recorder must stay in place for as
// long as they are used.
struct Recorder {
    std::vector<std::string> events;
    PlatformEvents sink()
    {
        PlatformEvents s;
        s.touch = [this](TouchPhase phase, int id, const Vec2& p) {
            // Indexed by the numeric value of the phase, so the names must stand in the order of
            // the TouchPhase enumerators.
            const char* names[] = {"began", "moved", "ended", "cancelled"};
            // Positions are rounded to whole pixels, so small float errors from scaling finger
            // coordinates do not reach the text.
            events.push_back(std::string(names[int(phase)]) + " " + std::to_string(id) + " " +
                             std::to_string(int(std::lround(p.x))) + "," + std::to_string(int(std::lround(p.y))));
        };
        s.key = [this](KeyCode key, bool down) {
            events.push_back(std::string(key == KeyCode::Back ? "back" : "key") + (down ? " down" : " up"));
        };
        s.quit = [this] { events.push_back("quit"); };
        s.enterBackground = [this] { events.push_back("background"); };
        s.enterForeground = [this] { events.push_back("foreground"); };
        return s;
    }
};

// The defaults describe the left button of an ordinary mouse. A which of SDL_TOUCH_MOUSEID marks a
// mouse event that SDL made from a touch.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT)
{
    // Value-initialising the event keeps the fields not set here, in this and the helpers below,
    // from holding random bytes.
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event motion(int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, from 0 to 1, unlike the mouse positions,
// which are in window points.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event key(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

// For events that are not window events windowEvent stays 0 and the type alone carries the
// meaning.
SDL_Event simple(Uint32 type, Uint8 windowEvent = 0)
{
    SDL_Event e{};
    e.type = type;
    e.window.event = windowEvent;
    return e;
}

TEST(SdlInput, EventsBecomeTouchesKeysAndAppChanges)
{
    SdlEventTranslator translator;
    // A mouse press at (10, 20) points is therefore reported at (20, 40), while a finger at (0.5,
    // 0.25) is taken as a share of the 1080 x 1920 frame and gives (540, 480).
    translator.setFrame(Size(1080, 1920), 2, 2);  // a high-DPI window: points are 2 pixels
    Recorder r;
    PlatformEvents sink = r.sink();
    // The order matters, because the translator keeps state between events: which button or
    // fingers are down, and whether the app is in the background.
    const SDL_Event input[] = {
        motion(5, 5),                                       // hover: nothing
        mouseButton(SDL_MOUSEBUTTONDOWN, 10, 20),
        motion(11, 21),
        mouseButton(SDL_MOUSEBUTTONUP, 12, 22),
        mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, 0, SDL_BUTTON_RIGHT),  // not a touch
        mouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID),    // the finger's echo
        finger(SDL_FINGERDOWN, 77, 0.5f, 0.25f),
        finger(SDL_FINGERDOWN, 99, 0.1f, 0.1f),
        finger(SDL_FINGERMOTION, 77, 0.5f, 0.5f),
        finger(SDL_FINGERUP, 77, 0.5f, 0.5f),
        finger(SDL_FINGERMOTION, 5, 0.5f, 0.5f),            // never went down: ignored
        key(SDL_KEYDOWN, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_ESCAPE, 1),                   // auto-repeat: ignored
        key(SDL_KEYUP, SDLK_ESCAPE),
        key(SDL_KEYDOWN, SDLK_AC_BACK),
        key(SDL_KEYDOWN, SDLK_F13),                         // unmapped
        simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED),
        simple(SDL_APP_WILLENTERBACKGROUND),                // the same change again
        simple(SDL_APP_DIDENTERFOREGROUND),
        simple(SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED),
        simple(SDL_QUIT),
    };
    for (const SDL_Event& e : input)
        translator.translate(e, sink);
    // SDL's finger ids 77 and 99 come out as 1 and 2, apart from the mouse's 0. Escape and the
    // Android back key both read as Back, and each pair of background or foreground events gives
    // one change.
    const std::vector<std::string> expected = {
        "began 0 20,40", "moved 0 22,42", "ended 0 24,44",
        "began 1 540,480", "began 2 108,192", "moved 1 540,960", "ended 1 540,960",
        "back down", "back up", "back down",
        "background", "foreground", "quit",
    };
    // Comparing the complete list also catches extra events, such as a touch from the right button
    // or a second "background".
    EXPECT_EQ(r.events, expected);
}

}  // namespace
