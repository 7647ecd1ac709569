#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <functional>
#include <memory>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {

// How long one frame callback may run undrawn frames before it draws: the rest of the refresh
// keeps the page answering input and the loading bar moving.
constexpr double kUndrawnBudgetSeconds = 0.012;

double secondsNow()
{
    return emscripten_get_now() / 1000.0;
}

// What the browser's frame callback needs between calls: the loop outlives run().
struct BrowserLoop {
    BrowserLoop() : pacer(secondsNow()) {}
    Application::RunOptions options;
    FramePacer pacer;
    double gameTime = 0;
    std::function<bool(float dt, bool draw)> frame;
};

void stopLoop()
{
    emscripten_cancel_main_loop();
    if (GLView* view = Director::getInstance()->getOpenGLView())
        view->end();
}

bool ranFor(const BrowserLoop& loop)
{
    return loop.options.runForSeconds > 0 && loop.gameTime >= loop.options.runForSeconds - 1e-9;
}

// The display paces the callbacks (requestAnimationFrame). Each runs one frame, or, while the
// interval is faster than the display, undrawn frames back to back for its budget and one drawn.
void browserFrame(void* arg)
{
    auto* loop = static_cast<BrowserLoop*>(arg);
    Director* director = Director::getInstance();
    loop->pacer.drawFrom(secondsNow() + kUndrawnBudgetSeconds);
    bool drawn = false;
    while (!drawn) {
        if (ranFor(*loop)) {
            stopLoop();
            return;
        }
        const double interval = director->getAnimationInterval();
        FramePacer::Frame next{static_cast<float>(interval), true};
        if (!loop->options.fixedStep)
            next = loop->pacer.next(interval, secondsNow());
        if (!loop->frame(next.dt, next.draw)) {
            stopLoop();
            return;
        }
        drawn = next.draw;
        // Workers' file reads wait for the main thread to run them: between undrawn frames,
        // as it would between callbacks, so the decodes the loader waits for go on.
        if (!drawn)
            emscripten_main_thread_process_queued_calls();
    }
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
    BrowserLoop* state = loop.get();
    loop->frame = [this, state](float dt, bool draw) {
        return frame(state->options, dt, state->gameTime, draw);
    };
    emscripten_set_main_loop_arg(browserFrame, state, 0, false);
    return 0;
}

}  // namespace ze
