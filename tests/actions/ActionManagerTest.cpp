/*
 * Checks how the action manager steps, pauses, finds and drops actions, above all when a callback
 * changes the set of actions during an update. The tests put nodes into the fixture's running
 * scene and advance time by hand with step(), so positions and counts can be worked out exactly.
 * Where ownership matters they use a Probe, whose live count shows whether the scene or the
 * manager still holds it.
 */
#include <functional>
#include <string>
#include <vector>

#include "ActionFixture.h"

using namespace ze;

namespace {

// Counts its destruction, to show when the manager lets go of a node.
struct Probe : Node {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
};
// Shared by the tests in this file, so a probe that outlives its test would upset the counts of
// the later ones.
int Probe::alive = 0;

class ActionManagerTest : public ActionFixture {
protected:
    // Owned by the scene alone (not by the release pool), so its lifetime shows who holds it.
    Probe* addProbe()
    {
        Probe* probe = new Probe();
        m_scene->addChild(probe);
        // Gives up the reference that came with `new`. It has to follow addChild, which takes the
        // scene's own reference; released earlier, the probe would be gone before the scene held
        // it.
        probe->release();
        return probe;
    }
};

}  // namespace

TEST_F(ActionManagerTest, AnActionCountsAsRunningUntilItsLastStep)
{
    Node* node = addNode();
    // Starts at 0, so the check for 1 below also fails if the call never runs.
    size_t seenInLastCall = 0;
    node->runAction(Sequence::create(MoveBy::create(0.1f, {1, 0}),
                                     CallFunc::create([&] { seenInLastCall = node->getNumberOfRunningActions(); }),
                                     nullptr));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // counted before its first step
    step(0.05f);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 1u);
    // Doubling a float is exact, so two steps of 0.05f make up the move's full 0.1f and the call
    // runs in this step.
    step(0.05f);
    EXPECT_EQ(seenInLastCall, 1u);  // still running while its last call runs
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ANodeThatRemovesItselfIsReleasedAfterTheStep)
{
    for (bool viaRemoveSelf : {true, false}) {
        Probe* probe = addProbe();
        int callsAfterRemoval = 0;
        // The cast gives both branches one type; pointers to two sibling classes have no common
        // type of their own.
        FiniteTimeAction* removal = viaRemoveSelf
                                        ? static_cast<FiniteTimeAction*>(RemoveSelf::create())
                                        : CallFuncN::create([](Node* n) { n->removeFromParent(); });
        // The step of 0.2 passes the 0.1 delay and reaches the removal with time left over. If the
        // removal did not end the sequence, the call after it would run in the same step.
        probe->runAction(Sequence::create(DelayTime::create(0.1f), removal, CallFunc::create([&] { ++callsAfterRemoval; }),
                                          MoveBy::create(1, {10, 0}), nullptr));
        // An action that never ends by itself: unless the removal clears it as well, the manager
        // would go on holding the probe.
        probe->runAction(RepeatForever::create(RotateBy::create(1, 90)));
        ASSERT_EQ(Probe::alive, 1);
        step(0.2f);
        EXPECT_EQ(Probe::alive, 0) << (viaRemoveSelf ? "RemoveSelf" : "CallFuncN");
        EXPECT_EQ(callsAfterRemoval, 0);
        EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
        // One more step with the node gone, to show that the manager keeps no entry that still
        // leads to it.
        step(0.2f);
    }
}

TEST_F(ActionManagerTest, ACallbackMayUseItsNodeAfterRemovingIt)
{
    // The node's only owner is the scene: removing it would free it in the middle of the call.
    struct Case {
        const char* what;
        std::function<FiniteTimeAction*(Node*, std::string&)> removal;
    };
    const Case cases[] = {
        {"CallFuncN",
         [](Node*, std::string& seen) {
             return CallFuncN::create([&seen](Node* n) {
                 n->removeFromParentAndCleanup(true);
                 // Reads the node after the scene has let go of it, so something else must keep it
                 // alive until the callback returns.
                 seen = n->getParent() ? "attached" : "detached";
             });
         }},
        {"CallFunc ending a sequence",
         [](Node* node, std::string& seen) {
             return Sequence::create(MoveBy::create(0.05f, {1, 0}), CallFunc::create([node, &seen] {
                                         // This stops the very sequence that holds the running
                                         // lambda. The lines below still use its captures, so the
                                         // callable has to outlast the call as well as the node.
                                         node->stopAllActions();
                                         node->removeFromParentAndCleanup(true);
                                         seen = node->getParent() ? "attached" : "detached";
                                     }),
                                     nullptr);
         }},
    };
    for (const Case& c : cases) {
        Probe* probe = addProbe();
        std::string seen;
        probe->runAction(Sequence::create(DelayTime::create(0.1f), c.removal(probe, seen), nullptr));
        // The second case needs 0.1 of delay and 0.05 of move, so its call comes at 0.15, within
        // the second of the three steps.
        step(0.1f, 3);
        EXPECT_EQ(seen, "detached") << c.what;
        EXPECT_EQ(Probe::alive, 0) << c.what;
    }
}

TEST_F(ActionManagerTest, CallbacksMayStopOtherActionsMidUpdate)
{
    Node* a = addNode();
    Node* b = addNode();
    auto* bMove = MoveBy::create(1, {10, 0});
    bMove->setTag(7);
    auto* aLater = MoveBy::create(1, {0, 10});
    // a's first action stops its own later action and b's move before either steps.
    a->runAction(CallFunc::create([&] {
        a->stopAction(aLater);
        b->stopActionByTag(7);
    }));
    a->runAction(aLater);
    b->runAction(bMove);
    // Either move would have covered 5 of its 10 units in this step, so the zero positions below
    // show that neither was stepped at all.
    step(0.5f);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, ACallbackThatStopsItsOwnSequenceEndsIt)
{
    Node* node = addNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(Sequence::create(
        MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] {
            if (++rounds == 3)
                node->stopAllActions();
        }),
        MoveBy::create(0.1f, {0, 1}), nullptr)));
    step(1.0f);  // one long frame covers five rounds; the third call ends them
    EXPECT_EQ(rounds, 3);
    // A round takes 0.2, with the call after its first 0.1. The third call comes at 0.5, after
    // three moves in x but only two in y, hence (3, 2).
    EXPECT_EQ(node->getPosition(), Vec2(3, 2));
    step(1.0f);
    EXPECT_EQ(rounds, 3);
}

TEST_F(ActionManagerTest, ActionsStartedFromACallbackBeginOnTheNextStep)
{
    Node* a = addNode();
    Node* b = addNode();
    a->runAction(CallFunc::create([&] {
        a->runAction(MoveBy::create(1, {10, 0}));
        b->runAction(MoveBy::create(1, {0, 10}));
    }));
    step(0.5f);
    EXPECT_EQ(a->getPosition(), Vec2(0, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 0));
    // The two moves; the call that started them has already finished.
    EXPECT_EQ(manager().getNumberOfRunningActions(), 2u);
    // A full second from here completes both moves, so none of the earlier 0.5 was counted towards
    // them.
    step(1.0f);
    EXPECT_EQ(a->getPosition(), Vec2(10, 0));
    EXPECT_EQ(b->getPosition(), Vec2(0, 10));
}

TEST_F(ActionManagerTest, PausedTargetsKeepTheirActionsWhereTheyAre)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {10, 0}));
    step(0.5f);
    node->pause();
    step(5.0f);
    EXPECT_EQ(node->getPositionX(), 5);
    EXPECT_TRUE(manager().isTargetPaused(node));
    node->runAction(RotateBy::create(1, 90));  // joins the pause
    step(1.0f);
    EXPECT_EQ(node->getRotation(), 0);
    // Both actions go on from where they stood: the move has its second half left and reaches 10,
    // while the rotation is new and gets half of its 90 degrees.
    node->resume();
    step(0.5f);
    EXPECT_EQ(node->getPositionX(), 10);
    EXPECT_NEAR(node->getRotation(), 45, 1e-4);

    // A node paused before it has any action keeps that pause for its first one.
    Node* idle = addNode();
    idle->pause();
    idle->runAction(MoveBy::create(1, {10, 0}));
    step(1.0f);
    EXPECT_EQ(idle->getPositionX(), 0);

    // A node outside the scene does not run its actions until it enters.
    RefPtr<Node> outside = Node::create();
    // This node was never paused by hand; being outside the running scene is enough to hold its
    // action back.
    outside->runAction(MoveBy::create(1, {10, 0}));
    step(1.0f);
    EXPECT_EQ(outside->getPositionX(), 0);
    m_scene->addChild(outside);
    step(1.0f);
    EXPECT_EQ(outside->getPositionX(), 10);
}

TEST_F(ActionManagerTest, ActionsAreFoundAndStoppedByTag)
{
    Node* node = addNode();
    std::vector<Action*> actions;
    for (int tag : {1, 2, 1, 3}) {
        Action* action = node->runAction(RepeatForever::create(DelayTime::create(1)));
        // The tag is set after the action has started, so the lookups must also find tags given to
        // running actions.
        action->setTag(tag);
        actions.push_back(action);
    }
    EXPECT_EQ(node->getActionByTag(1), actions[0]);
    node->stopActionByTag(1);  // the first with the tag only
    EXPECT_EQ(node->getActionByTag(1), actions[2]);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);
    node->runAction(RepeatForever::create(DelayTime::create(1)))->setTag(1);
    // Tags 1, 2, 1, 3 lost their first 1 above and gained a new one at the end. This takes both
    // remaining 1s and leaves the 2 and the 3.
    node->stopAllActionsByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    // A tag that no action carries is not an error and changes nothing.
    node->stopActionByTag(99);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(3), actions[3]);
}

TEST_F(ActionManagerTest, TheManagerHoldsTargetsWhileTheyHaveActions)
{
    Probe* probe = addProbe();
    probe->runAction(MoveBy::create(1, {10, 0}));
    probe->removeFromParentAndCleanup(false);  // out of the tree (and so paused), but not stopped
    EXPECT_EQ(Probe::alive, 1);
    // Leaving the tree paused the probe, so without this the steps below would not move it. From
    // here on only the manager's reference keeps it alive.
    probe->resume();
    step(0.5f);
    EXPECT_EQ(Probe::alive, 1);
    EXPECT_EQ(probe->getPositionX(), 5);
    step(0.5f);
    EXPECT_EQ(Probe::alive, 0);  // released with its last action

    Probe* cleaned = addProbe();
    cleaned->runAction(RepeatForever::create(RotateBy::create(1, 90)));
    cleaned->removeFromParent();  // with clean-up: its actions go, and so does it
    EXPECT_EQ(Probe::alive, 0);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, AnActionRunsOnOneTargetAtATime)
{
    Node* a = addNode();
    Node* b = addNode();
    auto* move = MoveBy::create(1, {10, 0});
    a->runAction(move);
    b->runAction(move);  // refused: the same object cannot be in two places
    EXPECT_EQ(manager().getNumberOfRunningActions(), 1u);
    // A clone is an object of its own, so it can run on b while the original runs on a.
    b->runAction(move->clone());
    step(1.0f);
    EXPECT_EQ(a->getPositionX(), 10);
    EXPECT_EQ(b->getPositionX(), 10);
}

TEST_F(ActionManagerTest, RemovingEverythingFromACallbackIsSafe)
{
    std::vector<Node*> nodes;
    for (int i = 0; i < 5; ++i)
        nodes.push_back(addNode());
    int later = 0;
    nodes[0]->runAction(CallFunc::create([&] { manager().removeAllActions(); }));
    // With a delay of 0 each of these sequences would finish in the first step, so `later` would
    // reach 4 if removeAllActions did not keep the update from going on to them. nodes[0] gets its
    // action first so that its call comes before theirs.
    for (size_t i = 1; i < nodes.size(); ++i)
        nodes[i]->runAction(Sequence::create(DelayTime::create(0), CallFunc::create([&] { ++later; }), nullptr));
    step(0.1f);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}
