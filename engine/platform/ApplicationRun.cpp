#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {
// A display shows one picture per refresh at most.
constexpr double kDisplayRefreshSeconds = 1.0 / 60;
}  // namespace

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
    auto lastDrawn = last - std::chrono::seconds(1);
    double gameTime = 0;
    while (!director->isEnded()) {
        if (options.runForSeconds > 0 && gameTime >= options.runForSeconds - 1e-9)
            break;
        double interval = director->getAnimationInterval();
        float dt;
        bool draw = true;
        if (options.fixedStep) {
            dt = static_cast<float>(interval);
        } else {
            // An interval shorter than the display's refresh (the launch loader's) asks for
            // frames as fast as they come: they follow each other without a pause or vsync,
            // and one is drawn a refresh after the last drawn one ended (drawing more would
            // only wait for the swap; a slow draw, as a software rasteriser's, still leaves a
            // refresh of frames after it). Longer intervals pace the frames.
            const bool fasterThanDisplay = interval < kDisplayRefreshSeconds;
            if (GLView* view = director->getOpenGLView())
                view->setVSync(!fasterThanDisplay);
            auto now = clock::now();
            double elapsed = std::chrono::duration<double>(now - last).count();
            if (!fasterThanDisplay && elapsed < interval) {
                std::this_thread::sleep_for(std::chrono::duration<double>(interval - elapsed));
                now = clock::now();
                elapsed = std::chrono::duration<double>(now - last).count();
            }
            last = now;
            // A stall (a debugger, a slow load) must not fling the simulation forward.
            dt = static_cast<float>(elapsed > 0.25 ? 0.25 : elapsed);
            if (fasterThanDisplay)
                draw = std::chrono::duration<double>(now - lastDrawn).count() >= kDisplayRefreshSeconds;
        }
        if (!frame(options, dt, gameTime, draw))
            break;
        if (draw)
            lastDrawn = clock::now();
    }
    if (GLView* view = director->getOpenGLView())
        view->end();
    return 0;
}

}  // namespace ze
