#include <benchmark/benchmark.h>

#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace ze;

namespace {

// A running scene of `nodes` nodes in rows of ten with mixed z-orders; the first node of every
// row carries a touch listener that claims what it is offered.
class BenchScene {
public:
    explicit BenchScene(int nodes)
    {
        Scene* scene = Scene::create();
        Director::getInstance()->runWithScene(scene);
        Node* row = nullptr;
        for (int i = 0; i < nodes; ++i) {
            if (i % 10 == 0) {
                row = Node::create();
                scene->addChild(row, i % 3 - 1);
            }
            Node* node = Node::create();
            row->addChild(node, i % 5 - 2);
            if (i % 10 == 0) {
                auto* listener = EventListenerTouchOneByOne::create();
                listener->onTouchBegan = [](Touch*, Event*) { return true; };
                listener->onTouchMoved = [](Touch*, Event*) {};
                dispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
            }
        }
    }
    ~BenchScene() { Director::destroyInstance(); }

    EventDispatcher* dispatcher() const { return Director::getInstance()->getEventDispatcher(); }
};

}  // namespace

// One move of a touch that every listener claimed.
static void BM_TouchMoveThroughScene(benchmark::State& state)
{
    BenchScene scene(static_cast<int>(state.range(0)));
    EventDispatcher* dispatcher = scene.dispatcher();
    dispatcher->handleTouch(TouchPhase::Began, 0, Vec2());
    float x = 0;
    for (auto _ : state)
        dispatcher->handleTouch(TouchPhase::Moved, 0, Vec2(x += 1, 0));
    dispatcher->handleTouch(TouchPhase::Ended, 0, Vec2());
}
BENCHMARK(BM_TouchMoveThroughScene)->Arg(100)->Arg(1000);

// A whole press: began offered to every listener in drawing order (computed afresh), then ended.
static void BM_TouchPressThroughScene(benchmark::State& state)
{
    BenchScene scene(static_cast<int>(state.range(0)));
    EventDispatcher* dispatcher = scene.dispatcher();
    for (auto _ : state) {
        dispatcher->handleTouch(TouchPhase::Began, 0, Vec2());
        dispatcher->handleTouch(TouchPhase::Ended, 0, Vec2());
    }
}
BENCHMARK(BM_TouchPressThroughScene)->Arg(100)->Arg(1000);

// A frame of the scheduler with range(0) targets, each with a per-frame update and one timer.
static void BM_SchedulerFrame(benchmark::State& state)
{
    Scheduler scheduler;
    const int targets = static_cast<int>(state.range(0));
    std::vector<int> owners(targets);
    int work = 0;
    for (int i = 0; i < targets; ++i) {
        scheduler.scheduleUpdate(&owners[i], i % 3, false, [&work](float) { ++work; });
        scheduler.schedule([&work](float) { ++work; }, &owners[i], 0.1f, false, "tick");
    }
    for (auto _ : state)
        scheduler.update(1.0f / 60.0f);
    benchmark::DoNotOptimize(work);
}
BENCHMARK(BM_SchedulerFrame)->Arg(100)->Arg(1000);
