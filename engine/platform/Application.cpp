/*
 * Carries out one turn of the frame loop in a fixed order: platform events first, then the
 * director's simulation and drawing, with the caller's hooks on either side. Events reach the
 * event dispatcher, the text dispatcher and the application's own callbacks through a sink of
 * lambdas built afresh for each poll. The current application and the requested GL attributes live
 * in file-level globals; the SDL view reads the attributes once while it starts, so later changes
 * do not affect a surface already made.
 */
#include "engine/platform/Application.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_contextAttrs;
}

Application::Application()
{
    g_application = this;
}

Application::~Application()
{
    // A newer application may have taken over the pointer; only the one still registered clears
    // it.
    if (g_application == this)
        g_application = nullptr;
}

Application* Application::getInstance()
{
    return g_application;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs)
{
    g_contextAttrs = attrs;
}

GLContextAttrs Application::getGLContextAttrs()
{
    return g_contextAttrs;
}

void Application::pumpEvents()
{
    Director* director = Director::getInstance();
    GLView* view = director->getOpenGLView();
    if (!view)
        return;
    PlatformEvents sink;
    sink.touch = [view, director](TouchPhase phase, int id, const Vec2& framePoint) {
        director->getEventDispatcher()->handleTouch(phase, id, view->frameToDesign(framePoint));
    };
    sink.key = [director](KeyCode key, bool pressed) { director->getEventDispatcher()->handleKey(key, pressed); };
    // Text is input too: dropped while the dispatcher has input switched off.
    TextInputDispatcher* text = TextInputDispatcher::getInstance();
    sink.text = [director, text](const std::string& utf8) {
        if (director->getEventDispatcher()->isEnabled())
            text->dispatchText(utf8);
    };
    sink.textEdit = [director, text](TextEditKey key) {
        if (director->getEventDispatcher()->isEnabled())
            text->dispatchEditKey(key);
    };
    sink.quit = [director] { director->end(); };
    sink.enterBackground = [this] { applicationDidEnterBackground(); };
    sink.enterForeground = [this] { applicationWillEnterForeground(); };
    // Collect text while an entry has the focus (before polling, so its first keys arrive).
    view->setTextInputActive(text->isTextInputActive());
    view->pollEvents(sink);
}

bool Application::frame(const RunOptions& options, float dt, double& gameTime, bool draw)
{
    pumpEvents();
    Director* director = Director::getInstance();
    // A quit event handled just above ends the director, so neither hook runs for that frame.
    if (director->isEnded())
        return false;
    if (options.beforeFrame)
        options.beforeFrame(gameTime);
    // Read before mainLoop, which may itself pause or resume the animation: game time advances by
    // dt only when the frame began animating.
    bool simulated = director->isAnimating();
    director->mainLoop(dt, draw);
    if (simulated)
        gameTime += dt;
    if (options.afterFrame)
        options.afterFrame(gameTime);
    return true;
}

}  // namespace ze
