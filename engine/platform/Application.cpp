#include "engine/platform/Application.h"

#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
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

int Application::run(const RunOptions& options)
{
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        log("Application: launch failed");
        return 1;
    }
    Director* director = Director::getInstance();
    // A fixed-step run is repeatable only if every load finishes on the same frame.
    if (options.fixedStep)
        director->getTextureCache()->setWaitForDecodes(true);
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    double gameTime = 0;
    while (!director->isEnded()) {
        if (options.runForSeconds > 0 && gameTime >= options.runForSeconds - 1e-9)
            break;
        pumpEvents();
        if (director->isEnded())
            break;
        double interval = director->getAnimationInterval();
        float dt;
        if (options.fixedStep) {
            dt = static_cast<float>(interval);
        } else {
            auto now = clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            if (elapsed < interval) {
                std::this_thread::sleep_for(std::chrono::duration<double>(interval - elapsed));
                now = clock::now();
                elapsed = std::chrono::duration<double>(now - last).count();
            }
            last = now;
            // A stall (a debugger, a slow load) must not fling the simulation forward.
            dt = static_cast<float>(elapsed > 0.25 ? 0.25 : elapsed);
        }
        if (options.beforeFrame)
            options.beforeFrame(gameTime);
        bool simulated = director->isAnimating();
        director->mainLoop(dt);
        if (simulated)
            gameTime += dt;
        if (options.afterFrame)
            options.afterFrame(gameTime);
    }
    if (GLView* view = director->getOpenGLView())
        view->end();
    return 0;
}

}  // namespace ze
