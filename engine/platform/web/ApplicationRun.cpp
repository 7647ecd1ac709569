#include <emscripten/emscripten.h>

#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {

// What the browser's frame callback needs between calls: the loop outlives run().
struct BrowserLoop {
    Application::RunOptions options;
    double lastMilliseconds = 0;
    double gameTime = 0;
    std::function<bool(float dt)> frame;
};

void stopLoop()
{
    emscripten_cancel_main_loop();
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->end();
}

void browserFrame(void* arg)
{
    auto* loop = static_cast<BrowserLoop*>(arg);
    Director* director = Director::getInstance();
    double now = emscripten_get_now();
    double elapsed = (now - loop->lastMilliseconds) / 1000.0;
    loop->lastMilliseconds = now;
    if (loop->options.runForSeconds > 0 && loop->gameTime >= loop->options.runForSeconds - 1e-9) {
        stopLoop();
        return;
    }
    // The display paces the frames; a hidden page or a stall must not fling the game forward.
    float dt = loop->options.fixedStep ? static_cast<float>(director->getAnimationInterval())
                                       : static_cast<float>(elapsed > 0.25 ? 0.25 : elapsed);
    if (!loop->frame(dt))
        stopLoop();
}

}  // namespace

int Application::run(const RunOptions& options)
{
    initGLContextAttrs();
    if (!applicationDidFinishLaunching()) {
        log("Application: launch failed");
        return 1;
    }
    static std::unique_ptr<BrowserLoop> loop;
    loop = std::make_unique<BrowserLoop>();
    loop->options = options;
    loop->lastMilliseconds = emscripten_get_now();
    BrowserLoop* state = loop.get();
    loop->frame = [this, state](float dt) { return frame(state->options, dt, state->gameTime); };
    // At the display's rate (requestAnimationFrame); run returns and the page keeps calling.
    emscripten_set_main_loop_arg(browserFrame, state, 0, false);
    return 0;
}

}  // namespace ze
