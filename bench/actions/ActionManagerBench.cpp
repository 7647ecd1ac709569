/*
 * Times the action manager alone by calling its update directly with a fixed step of 1/60 s, so
 * the simulated time per iteration is the same on every machine. One case steps a standing load of
 * endless actions, the other pays for creating, running and ending short ones. Each builds its own
 * scene on the shared director and destroys the director at the end, so the next case does not
 * inherit its nodes.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

using namespace ze;

namespace {

// 1 000 nodes with ten running actions each: endless falls (a sequence of eased moves and a
// call, as a board's fruits run), turns, fades, scale pulses and delays.
void addActions(Node* node, int i, int* calls)
{
    // Each call builds a new sequence, as the two falls on a node need one each. The moves add up
    // to zero (-65.25 - 65.25 + 130.5), so a node does not drift away however long the run lasts.
    auto fall = [&] {
        return Sequence::create(MoveBy::create(0.2f, {0, -65.25f}),
                                EaseBounceOut::create(MoveBy::create(0.2f, {0, -65.25f})),
                                CallFunc::create([calls] { ++*calls; }), MoveBy::create(0.4f, {0, 130.5f}), nullptr);
    };
    node->runAction(RepeatForever::create(fall()));
    node->runAction(RepeatForever::create(fall()));
    node->runAction(RepeatForever::create(RotateBy::create(3, 360)));
    node->runAction(RepeatForever::create(
        Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.5f), nullptr)));
    node->runAction(RepeatForever::create(Sequence::create(
        EaseSineOut::create(ScaleTo::create(0.2f, 1.2f)), EaseSineIn::create(ScaleTo::create(0.2f, 1)), nullptr)));
    node->runAction(RepeatForever::create(Spawn::create(MoveBy::create(0.3f, {1, 0}), TintBy::create(0.3f, 1, 1, 1),
                                                        nullptr)));
    // The delay runs from 0.05 s to 0.35 s with i, so the nodes' cycles do not all turn over in
    // the same frame.
    node->runAction(RepeatForever::create(Sequence::create(DelayTime::create(0.05f * static_cast<float>(i % 7 + 1)),
                                                           MoveBy::create(0.1f, {-1, 0}), nullptr)));
    node->runAction(RepeatForever::create(Repeat::create(MoveBy::create(0.1f, {0, 1}), 3)));
    // Speed wraps the endless action from outside: -90 degrees a second at 1.5 times the pace
    // gives -135.
    node->runAction(Speed::create(RepeatForever::create(RotateBy::create(1, -90)), 1.5f));
    node->runAction(RepeatForever::create(
        BezierBy::create(0.7f, {{0, 0}, {10, 20}, {-10, 20}})));
}

void BM_TenThousandActions(benchmark::State& state)
{
    Director* director = Director::getInstance();
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene);
    int calls = 0;
    for (int i = 0; i < 1000; ++i) {
        Node* node = Node::create();
        scene->addChild(node);
        addActions(node, i, &calls);
    }
    ActionManager* manager = director->getActionManager();
    for (auto _ : state)
        manager->update(1.0f / 60);
    // Shows whether the load stayed whole: 1 000 nodes with ten endless actions each should give
    // 10 000.
    state.counters["actions"] = static_cast<double>(manager->getNumberOfRunningActions());
    state.counters["calls"] = calls;
    // The local reference is dropped first, so that it does not keep the scene alive past the
    // director.
    scene = nullptr;
    Director::destroyInstance();
}
BENCHMARK(BM_TenThousandActions)->Unit(benchmark::kMicrosecond);

// Starting and finishing: 1 000 short sequences begun and run to their end each iteration.
void BM_StartAndFinishThousandSequences(benchmark::State& state)
{
    Director* director = Director::getInstance();
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene);
    // Plain pointers are enough here, because the scene holds the nodes until the end of the run.
    std::vector<Node*> nodes;
    for (int i = 0; i < 1000; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    ActionManager* manager = director->getActionManager();
    for (auto _ : state) {
        for (Node* node : nodes)
            node->runAction(Sequence::create(MoveBy::create(0.05f, {1, 0}), CallFunc::create([] {}), nullptr));
        // The 0.05 s move takes three steps of 1/60 s; the fourth leaves slack for it to finish
        // before the next iteration adds another sequence to the same node.
        for (int frame = 0; frame < 4; ++frame)
            manager->update(1.0f / 60);
    }
    scene = nullptr;
    Director::destroyInstance();
}
BENCHMARK(BM_StartAndFinishThousandSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
