#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "../support/SoleChild.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace ze;

namespace {

// A scheduler stepped frame by frame, recording who ran in which frame with which dt.
class SchedulerTest : public ::testing::Test {
protected:
    struct Call {
        int frame;
        float dt;
        int who;
        bool operator==(const Call&) const = default;
    };

    SchedulerFunc recorder(int who)
    {
        return [this, who](float dt) { calls.push_back({frame, dt, who}); };
    }

    void step(float dt, int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            ++frame;
            scheduler.update(dt);
        }
    }

    std::vector<int> whoRan() const
    {
        std::vector<int> result;
        for (const Call& call : calls)
            result.push_back(call.who);
        return result;
    }

    std::vector<int> framesOf(int who) const
    {
        std::vector<int> result;
        for (const Call& call : calls)
            if (call.who == who)
                result.push_back(call.frame);
        return result;
    }

    Scheduler scheduler;
    std::vector<Call> calls;
    int frame = 0;
    int targets[8] = {};
};

}  // namespace

TEST_F(SchedulerTest, UpdatesRunByPriorityThenInSchedulingOrderBeforeTimers)
{
    scheduler.schedule(recorder(9), &targets[7], 0, false, "timer");
    const int priorities[] = {5, -1, 0, -1, 5, -3};
    for (int i = 0; i < 6; ++i)
        scheduler.scheduleUpdate(&targets[i], priorities[i], false, recorder(i));
    step(0.016f);
    EXPECT_EQ(whoRan(), (std::vector<int>{5, 1, 3, 2, 0, 4, 9}));

    // Scheduling the update of a target again replaces it (one per target) and re-sorts it.
    calls.clear();
    scheduler.scheduleUpdate(&targets[0], -10, false, recorder(10));
    step(0.016f);
    EXPECT_EQ(whoRan(), (std::vector<int>{10, 5, 1, 3, 2, 4, 9}));
}

TEST_F(SchedulerTest, TimersFireAtTheirDuePointsWhateverTheFrameLength)
{
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        float dt;
        int frames;
        std::vector<int> expectedFrames;
        std::vector<float> expectedDts;
        bool scheduledAfter;
    };
    const unsigned forever = Scheduler::REPEAT_FOREVER;
    const Case cases[] = {
        // the remainder carries over: 1.2 s then 2.1 s, not 1.2 s then 2.4 s
        {"carry", 1.0f, forever, 0, 0.3f, 8, {4, 7}, {1, 1}, true},
        {"long frames catch up", 1.0f, forever, 0, 2.5f, 2, {1, 1, 2, 2, 2}, {1, 1, 1, 1, 1}, true},
        {"catch-up bounded by repeat", 1.0f, 2, 0, 10.0f, 1, {1, 1, 1}, {1, 1, 1}, false},
        {"delay then interval from the due point", 0.5f, 1, 2.0f, 0.3f, 12, {7, 9}, {2.0f, 0.5f}, false},
        {"one-shot after a delay", 0, 0, 1.0f, 0.25f, 8, {4}, {1.0f}, false},
        {"one-shot on the next frame", 0, 0, 0, 0.1f, 3, {1}, {0.1f}, false},
        {"float frames do not slip", 0.3f, forever, 0, 0.1f, 9, {3, 6, 9}, {0.3f, 0.3f, 0.3f}, true},
        {"every frame after a delay", 0, 3, 0.5f, 0.2f, 6, {3, 4, 5, 6}, {0.5f, 0.2f, 0.2f, 0.2f}, false},
        {"negative interval counts as every frame", -1.0f, 1, 0, 0.2f, 4, {1, 2}, {0.2f, 0.2f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        frame = 0;
        scheduler.schedule(recorder(1), &targets[0], c.interval, c.repeat, c.delay, false, "t");
        step(c.dt, c.frames);
        EXPECT_EQ(framesOf(1), c.expectedFrames);
        ASSERT_EQ(calls.size(), c.expectedDts.size());
        for (size_t i = 0; i < calls.size(); ++i)
            EXPECT_NEAR(calls[i].dt, c.expectedDts[i], 1e-5) << "call " << i;
        EXPECT_EQ(scheduler.isScheduled("t", &targets[0]), c.scheduledAfter);
        scheduler.unscheduleAll();
    }
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimeAndStayPausedWhenTheyScheduleMore)
{
    scheduler.schedule(recorder(1), &targets[0], 1.0f, false, "t");
    scheduler.scheduleUpdate(&targets[0], 0, false, recorder(2));
    step(0.3f, 3);  // 0.9 s into the interval
    scheduler.pauseTarget(&targets[0]);
    calls.clear();
    step(0.3f, 10);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(scheduler.isScheduled("t", &targets[0]));

    scheduler.resumeTarget(&targets[0]);
    step(0.3f);
    EXPECT_EQ(framesOf(1), (std::vector<int>{14}));  // the 0.9 s already run were kept
    EXPECT_EQ(framesOf(2), (std::vector<int>{14}));

    // A target paused before it has schedules keeps its pause for what it schedules later.
    calls.clear();
    scheduler.pauseTarget(&targets[1]);
    scheduler.schedule(recorder(3), &targets[1], 0, false, "later");
    step(0.1f);
    EXPECT_TRUE(framesOf(3).empty());
    EXPECT_TRUE(scheduler.isTargetPaused(&targets[1]));
    scheduler.resumeTarget(&targets[1]);
    step(0.1f);
    EXPECT_EQ(framesOf(3).size(), 1u);

    // Forgetting a target also forgets its pause (a new object may reuse the address).
    scheduler.pauseTarget(&targets[2]);
    scheduler.unscheduleAllForTarget(&targets[2]);
    EXPECT_FALSE(scheduler.isTargetPaused(&targets[2]));
}

TEST_F(SchedulerTest, UnschedulingFromACallbackTakesEffectAtOnce)
{
    // A timer that stops itself on its first call, in a frame that spans five intervals.
    scheduler.schedule([&](float) { calls.push_back({frame, 0, 1}); scheduler.unschedule("self", &targets[0]); },
                       &targets[0], 0.1f, false, "self");
    // An update that removes an update and a timer that would run later in the same frame.
    scheduler.scheduleUpdate(&targets[1], -1, false, [&](float) {
        calls.push_back({frame, 0, 2});
        scheduler.unscheduleUpdate(&targets[2]);
        scheduler.unscheduleAllForTarget(&targets[3]);
    });
    scheduler.scheduleUpdate(&targets[2], 0, false, recorder(3));
    scheduler.schedule(recorder(4), &targets[3], 0, false, "other");
    step(0.5f, 2);
    EXPECT_EQ(framesOf(1), (std::vector<int>{1}));
    EXPECT_EQ(framesOf(2), (std::vector<int>{1, 2}));
    EXPECT_TRUE(framesOf(3).empty());
    EXPECT_TRUE(framesOf(4).empty());
    EXPECT_FALSE(scheduler.isScheduled("self", &targets[0]));

    // unscheduleAll from inside a callback stops everything, the caller included.
    calls.clear();
    scheduler.schedule([&](float) { calls.push_back({frame, 0, 5}); scheduler.unscheduleAll(); }, &targets[4], 0.1f,
                       false, "all");
    step(1.0f, 2);
    EXPECT_EQ(whoRan(), (std::vector<int>{2, 5}));
}

TEST_F(SchedulerTest, WhatACallbackSchedulesStartsNextFrame)
{
    scheduler.scheduleUpdate(&targets[0], 0, false, [&](float) {
        if (frame != 1)
            return;
        scheduler.scheduleUpdate(&targets[1], -5, false, recorder(1));  // sorts before the caller
        scheduler.schedule(recorder(2), &targets[2], 0, false, "everyFrame");
        scheduler.schedule(recorder(3), &targets[3], 1.0f, false, "second");
    });
    step(0.6f, 3);
    EXPECT_EQ(framesOf(1), (std::vector<int>{2, 3}));
    EXPECT_EQ(framesOf(2), (std::vector<int>{2, 3}));
    EXPECT_EQ(framesOf(3), (std::vector<int>{3}));  // its time starts after the frame that scheduled it
}

TEST_F(SchedulerTest, SchedulingAKeyAgainChangesTheIntervalOnly)
{
    scheduler.schedule(recorder(1), &targets[0], 1.0f, 2, 0, false, "k");
    step(1.0f);
    scheduler.schedule(recorder(2), &targets[0], 0.5f, 2, 0, false, "k");
    step(0.5f, 4);
    // The first callback, with the new interval, and the repeat count still counting its first call.
    EXPECT_EQ(whoRan(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(framesOf(1), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(scheduler.isScheduled("k", &targets[0]));
}

TEST_F(SchedulerTest, TimeScaleStretchesTime)
{
    scheduler.schedule(recorder(1), &targets[0], 1.0f, false, "t");
    scheduler.setTimeScale(0.5f);
    step(0.5f, 4);
    EXPECT_EQ(framesOf(1), (std::vector<int>{4}));
    scheduler.setTimeScale(0);
    step(1.0f, 10);
    EXPECT_EQ(framesOf(1).size(), 1u);
    scheduler.setTimeScale(-2.0f);  // refused
    EXPECT_EQ(scheduler.getTimeScale(), 0.0f);
}

TEST_F(SchedulerTest, FunctionsQueuedFromOtherThreadsRunOnTheUpdatingThread)
{
    int counter = 0;
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 1000; ++i)
            scheduler.performFunctionInMainThread([&] { ++counter; });
        scheduler.performFunctionInMainThread([&] {
            ranOn.push_back(std::this_thread::get_id());
            scheduler.performFunctionInMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
        });
    });
    worker.join();
    EXPECT_EQ(counter, 0);
    step(0.016f);
    EXPECT_EQ(counter, 1000);
    ASSERT_EQ(ranOn.size(), 1u);  // what a queued function queues waits for the next update
    EXPECT_EQ(ranOn[0], std::this_thread::get_id());
    step(0.016f);
    EXPECT_EQ(ranOn.size(), 2u);
}

namespace {

// A node whose per-frame update takes it out of its scene and then reports where it is.
class LeavingNode : public Node {
public:
    std::string* report = nullptr;
    void update(float) override
    {
        removeFromParentAndCleanup(true);
        *report = getName() + (getParent() ? " attached" : " detached");
    }
};

class NodeScheduleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
    }
    void TearDown() override { Director::destroyInstance(); }

    static void step(int frames)
    {
        for (int i = 0; i < frames; ++i)
            Director::getInstance()->getScheduler()->update(0.1f);
    }

    Scene* scene = nullptr;
};

}  // namespace

TEST_F(NodeScheduleTest, ACallbackMayRemoveItsOwnNodeAndStillUseIt)
{
    // The node's only owner is the scene, so removing it would free it mid-call; it must go only
    // once the call is over.
    struct Case {
        const char* what;
        std::function<void(LeavingNode*)> start;
    };
    const Case cases[] = {
        {"per-frame update", [](LeavingNode* node) { node->scheduleUpdate(); }},
        {"timer",
         [](LeavingNode* node) { node->schedule([node](float dt) { node->update(dt); }, 0.1f, "leave"); }},
        {"one-shot after a delay",
         [](LeavingNode* node) { node->scheduleOnce([node](float dt) { node->update(dt); }, 0.2f, "leave"); }},
    };
    for (const Case& c : cases) {
        bool destroyed = false;
        auto* node = SoleChild<LeavingNode>::addTo(scene, destroyed);
        std::string report;
        node->report = &report;
        node->setName("leaver");
        c.start(node);
        step(3);
        EXPECT_EQ(report, "leaver detached") << c.what;
        EXPECT_TRUE(destroyed) << c.what;
    }
}
