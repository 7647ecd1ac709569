#include <chrono>
#include <thread>

#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ze {

namespace {
double secondsNow()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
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
    FramePacer pacer(secondsNow());
    double gameTime = 0;
    while (!director->isEnded()) {
        if (options.runForSeconds > 0 && gameTime >= options.runForSeconds - 1e-9)
            break;
        double interval = director->getAnimationInterval();
        FramePacer::Frame next{static_cast<float>(interval), true};
        if (!options.fixedStep) {
            // Frames faster than the display go without vsync: each would wait for a swap. The
            // next one is drawn a refresh after the last drawn one ended, so a slow draw (a
            // software rasteriser's) still leaves a refresh of frames after it.
            const bool fasterThanDisplay = FramePacer::fasterThanDisplay(interval);
            if (GLView* view = director->getOpenGLView())
                view->setVSync(!fasterThanDisplay);
            if (double wait = pacer.waitBefore(interval, secondsNow()); wait > 0)
                std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            next = pacer.next(interval, secondsNow());
        }
        if (!frame(options, next.dt, gameTime, next.draw))
            break;
        if (next.draw)
            pacer.drawFrom(secondsNow() + FramePacer::kDisplayRefreshSeconds);
    }
    if (GLView* view = director->getOpenGLView())
        view->end();
    return 0;
}

}  // namespace ze
