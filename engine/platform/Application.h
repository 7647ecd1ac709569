#pragma once

#include <functional>

namespace ze {

struct GLContextAttrs {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8, depthBits = 24, stencilBits = 8;
};

// The application object: the host creates one, run() launches it and drives the frame loop.
class Application {
public:
    struct RunOptions {
        // Fixed steps of the animation interval, as fast as possible (headless runs); otherwise
        // real elapsed time, paced to the animation interval.
        bool fixedStep = false;
        double runForSeconds = 0;  // game time after which the loop ends; 0 runs until quit
        // Called before each frame with the game time about to be simulated, and after it is drawn.
        std::function<void(double gameTime)> beforeFrame;
        std::function<void(double gameTime)> afterFrame;
    };

    Application();
    virtual ~Application();
    static Application* getInstance();

    // Asked before the drawing surface is made.
    virtual void initGLContextAttrs() {}
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Launches and runs the frame loop; the process exit status. In a browser the page's frame
    // callbacks drive the loop: run returns once the game has launched, and the loop goes on.
    int run(const RunOptions& options);

private:
    // Delivers the events, then simulates dt and draws (unless draw is off); false once the
    // director has ended.
    bool frame(const RunOptions& options, float dt, double& gameTime, bool draw = true);
    void pumpEvents();
};

}  // namespace ze
