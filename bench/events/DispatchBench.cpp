#include <benchmark/benchmark.h>

#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace ze;

// One touch move through a scene of range(0) nodes (a board-like grid of rows), every tenth
// node with a listener that claimed the touch at began.
static void BM_TouchMoveThroughScene(benchmark::State& state)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    const int nodes = static_cast<int>(state.range(0));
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
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    dispatcher->handleTouch(TouchPhase::Began, 0, Vec2());
    float x = 0;
    for (auto _ : state)
        dispatcher->handleTouch(TouchPhase::Moved, 0, Vec2(x += 1, 0));
    dispatcher->handleTouch(TouchPhase::Ended, 0, Vec2());
    Director::destroyInstance();
}
BENCHMARK(BM_TouchMoveThroughScene)->Arg(100)->Arg(1000);

// A full press (began through every listener, drawing order computed) in the same scene.
static void BM_TouchBeganThroughScene(benchmark::State& state)
{
    Director* director = Director::getInstance();
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    EventDispatcher* dispatcher = director->getEventDispatcher();
    const int nodes = static_cast<int>(state.range(0));
    for (int i = 0; i < nodes; ++i) {
        Node* node = Node::create();
        scene->addChild(node, i % 7 - 3);
        if (i % 10 == 0) {
            auto* listener = EventListenerTouchOneByOne::create();
            listener->onTouchBegan = [](Touch*, Event*) { return false; };
            dispatcher->addEventListenerWithSceneGraphPriority(listener, node);
        }
    }
    for (auto _ : state) {
        dispatcher->handleTouch(TouchPhase::Began, 0, Vec2());
        dispatcher->handleTouch(TouchPhase::Ended, 0, Vec2());
    }
    Director::destroyInstance();
}
BENCHMARK(BM_TouchBeganThroughScene)->Arg(100)->Arg(1000);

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
