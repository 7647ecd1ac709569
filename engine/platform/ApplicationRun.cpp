#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ze {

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
        if (!frame(options, dt, gameTime))
            break;
    }
    if (GLView* view = director->getOpenGLView())
        view->end();
    return 0;
}

}  // namespace ze
