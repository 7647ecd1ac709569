/*
 * Runs the application's frame loop on a view that draws nothing, and checks which frames are
 * drawn and which vsync settings are asked for. runLoop() joins a RecordingView and a LoopApp,
 * counts frames in the hooks around each frame and returns the totals as a LoopRun. The last two
 * tests drive FramePacer directly with made-up times, so their results do not depend on the
 * machine's speed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <vector>

#include "engine/platform/Application.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

using Clock = std::chrono::steady_clock;

// A window that draws nothing and remembers what the frame loop asked of it.
class RecordingView : public ze::GLView {
public:
    RecordingView() : GLView(ze::Backend::Window, ze::Size(540, 960)) {}
    bool isOpenGLReady() const override { return true; }
    void pollEvents(const ze::PlatformEvents&) override {}
    void swapBuffers() override { ++swaps; }
    bool saveFramebufferPng(const std::string&) override { return false; }
    void setVSync(bool on) override
    {
        // Repeated requests for the same setting are dropped, so the tests can compare with a
        // short list such as {false, true} however often the loop asks.
        if (vsync.empty() || vsync.back() != on)
            vsync.push_back(on);
    }

    int swaps = 0;
    std::vector<bool> vsync;  // each change asked for
};

class LoopApp : public ze::Application {
public:
    LoopApp(RecordingView* view, double interval) : m_view(view), m_interval(interval) {}
    bool applicationDidFinishLaunching() override
    {
        ze::Director* director = ze::Director::getInstance();
        director->setOpenGLView(m_view);
        director->setAnimationInterval(m_interval);
        director->runWithScene(ze::Scene::create());
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

private:
    RecordingView* m_view;
    double m_interval;
};

struct LoopRun {
    int frames = 0;
    int swaps = 0;
    int swapsAfterSwitch = 0;
    int framesAfterSwitch = 0;
    double wallSeconds = 0;
    std::vector<bool> vsync;
};

// Runs the loop for gameSeconds starting at interval; at switchAt (game time, when given) the
// interval becomes 1/60, as the launch loader gives the game's interval back.
LoopRun runLoop(bool fixedStep, double interval, double gameSeconds, double switchAt = -1)
{
    auto* view = new RecordingView();
    view->autorelease();
    LoopRun run;
    LoopApp app(view, interval);
    ze::Application::RunOptions options;
    options.fixedStep = fixedStep;
    options.runForSeconds = gameSeconds;
    // Holds the swap count at the moment of the switch. Below zero it means that the switch has
    // not happened, which also keeps afterFrame from switching twice.
    int swapsAtSwitch = -1;
    options.beforeFrame = [&](double) {
        ++run.frames;
        if (swapsAtSwitch >= 0)
            ++run.framesAfterSwitch;
    };
    options.afterFrame = [&](double gameTime) {
        // The switch comes after a frame, whose own swap is already in view->swaps. Counting
        // therefore starts with the next beforeFrame, and frames and swaps after the switch cover
        // the same frames.
        if (switchAt >= 0 && gameTime >= switchAt && swapsAtSwitch < 0) {
            ze::Director::getInstance()->setAnimationInterval(1.0 / 60);
            swapsAtSwitch = view->swaps;
        }
    };
    const auto start = Clock::now();
    EXPECT_EQ(app.run(options), 0);
    run.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    // The counts are copied out before the director, which was given the view, is destroyed.
    // Destroying it lets the next run start with a new one.
    run.swaps = view->swaps;
    run.swapsAfterSwitch = swapsAtSwitch >= 0 ? view->swaps - swapsAtSwitch : 0;
    run.vsync = view->vsync;
    ze::Director::destroyInstance();
    return run;
}

}  // namespace

TEST(FrameLoop, FramesFasterThanTheDisplayAreDrawnOnePerRefreshWithoutVsync)
{
    const LoopRun run = runLoop(false, 1.0 / 480, 0.25);
    // Draws are a refresh apart, the frames between them are not drawn.
    EXPECT_GE(run.swaps, 1);
    // The bound uses the measured time, not the 0.25 s asked for, so a slow machine does not fail
    // the test. A run of exactly 0.25 s allows 0.25 * 60 + 1 = 16 draws, where 480 Hz would make
    // about 120 frames. The extra one is the first draw, which waits for nothing.
    EXPECT_LE(run.swaps, static_cast<int>(run.wallSeconds * 60) + 1);
    EXPECT_LT(run.swaps, run.frames);
    EXPECT_EQ(run.vsync, std::vector<bool>{false});
}

TEST(FrameLoop, EveryFrameIsDrawnAtTheDisplaysRateAndInFixedSteps)
{
    struct Case {
        const char* name;
        bool fixedStep;
        double interval;
        double seconds;
        std::vector<bool> vsync;
    };
    const Case cases[] = {
        {"real time at 60 Hz", false, 1.0 / 60, 0.1, {true}},
        {"real time at 30 Hz", false, 1.0 / 30, 0.1, {true}},
        // A fixed step is drawn every time whatever its interval: screenshots are taken by game time.
        {"fixed steps at 480 Hz", true, 1.0 / 480, 0.05, {}},
    };
    for (const Case& c : cases) {
        const LoopRun run = runLoop(c.fixedStep, c.interval, c.seconds);
        EXPECT_GE(run.frames, 1) << c.name;
        EXPECT_EQ(run.swaps, run.frames) << c.name;
        // The fixed-step case expects an empty list: the loop must not touch vsync at all there,
        // not even to turn it off.
        EXPECT_EQ(run.vsync, c.vsync) << c.name;
    }
}

TEST(FrameLoop, GivingTheDisplaysIntervalBackDrawsEveryFrameAgainWithVsync)
{
    // The run starts at 480 Hz with vsync off and changes to 1/60 after 0.05 s of game time, which
    // leaves about 0.15 s of frames that must each be swapped.
    const LoopRun run = runLoop(false, 1.0 / 480, 0.2, 0.05);
    EXPECT_GE(run.framesAfterSwitch, 1);
    EXPECT_EQ(run.swapsAfterSwitch, run.framesAfterSwitch);
    EXPECT_EQ(run.vsync, (std::vector<bool>{false, true}));
}

TEST(FrameLoop, PacerDrawsFramesFasterThanTheDisplayOnlyOnceADrawIsDue)
{
    constexpr double fast = 1.0 / 480;
    constexpr double display = 1.0 / 60;
    ze::FramePacer pacer(10.0);
    struct Step {
        double interval;
        double now;
        double drawFrom;  // set before the frame when not negative
        bool draw;
    };
    // The steps share one pacer, so their order matters. drawFrom(10.012) holds back the fast
    // frames at 10.002 and 10.011, and the one at exactly 10.012 is due. The later limit of 11.0
    // does not stop frames at the display's interval, but it is still in force for the fast frame
    // at 10.031.
    const Step steps[] = {
        {fast, 10.001, -1, true},  // nothing drawn yet: the first frame shows
        {fast, 10.002, 10.012, false},
        {fast, 10.011, -1, false},
        {fast, 10.012, -1, true},
        // The game's own interval draws every frame whenever a draw was last due.
        {display, 10.013, 11.0, true},
        {display, 10.030, -1, true},
        {fast, 10.031, -1, false},
    };
    for (const Step& step : steps) {
        if (step.drawFrom >= 0)
            pacer.drawFrom(step.drawFrom);
        EXPECT_EQ(pacer.next(step.interval, step.now).draw, step.draw) << "at " << step.now;
    }
}

TEST(FrameLoop, PacerStepsByTheTimeSinceTheLastFrameAndWaitsOnlyForPacedIntervals)
{
    constexpr double display = 1.0 / 60;
    ze::FramePacer pacer(5.0);
    // The wait is what is left of the interval since the last frame, here 16.67 - 5 = 11.67 ms.
    // Half a second late it is 0, never negative, and an interval of 1/480 gets no wait even when
    // no time has passed.
    EXPECT_NEAR(pacer.waitBefore(display, 5.005), display - 0.005, 1e-9);
    EXPECT_EQ(pacer.waitBefore(display, 5.5), 0);
    EXPECT_EQ(pacer.waitBefore(1.0 / 480, 5.0), 0);
    EXPECT_NEAR(pacer.next(display, 5.02).dt, 0.02, 1e-6);
    // Only next() moves the time of the last frame. It was called at 5.02, so at 5.03 there are 10
    // ms gone and 33.3 - 10 = 23.3 ms left.
    EXPECT_NEAR(pacer.waitBefore(1.0 / 30, 5.03), 1.0 / 30 - 0.01, 1e-9);
    EXPECT_NEAR(pacer.next(1.0 / 480, 5.021).dt, 0.001, 1e-6);
    // A stall simulates a quarter second, not its length.
    EXPECT_FLOAT_EQ(pacer.next(display, 9.0).dt, 0.25f);
    // The step is measured from 9.0, when the stalled frame ran, so the time cut off by the limit
    // is dropped and not made up later.
    EXPECT_NEAR(pacer.next(display, 9.016).dt, 0.016, 1e-6);
}
