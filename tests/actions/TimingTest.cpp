/*
 * Pins down how actions share out time: which step an action ends in, and what happens to the part
 * of a step it does not need. Tests run containers and moves at several frame lengths, count steps
 * or callbacks, and compare positions that depend on the time left over. Callbacks write to local
 * variables by reference, so each test steps its actions within its own scope.
 */
#include <vector>

#include "ActionFixture.h"

using namespace ze;

namespace {

class TimingTest : public ActionFixture {};

}  // namespace

TEST_F(TimingTest, TheFirstStepCountsFully)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {60, 0}));
    step(1.0f / 60);
    // One frame of a 60-unit move over 60 frames is 1 unit; a first step that merely started the
    // action would leave the node at 0.
    EXPECT_NEAR(node->getPositionX(), 1, 1e-4);
    EXPECT_EQ(stepsUntilIdle(node, 1.0f / 60), 59);  // 60 steps in all
    EXPECT_EQ(node->getPositionX(), 60);
}

// MoveBy 0.25, CallFunc, MoveBy 0.25: the call comes in the step that crosses 0.25 s, the
// second move gets the rest of that step, and the whole ends on the step that reaches 0.5 s.
TEST_F(TimingTest, SequencesPassUnusedTimeOnAtAnyFrameLength)
{
    struct Case {
        float dt;
        int callStep, doneStep;
        float yAfterCallStep;
    };
    // At 1/30 s, step 8 reaches 8/30 s, 0.0167 s past the call, so the second move has already
    // covered 0.667 of its 10 units. At 0.1 s, step 3 leaves 0.05 s, a fifth of the move, hence 2.
    // A step of 0.7 s covers the whole sequence at once.
    const Case cases[] = {
        {1.0f / 60, 15, 30, 0},
        {1.0f / 30, 8, 15, 10 * (8.0f / 30 - 0.25f) / 0.25f},
        {0.1f, 3, 5, 2},
        {0.7f, 1, 1, 10},
    };
    for (const Case& c : cases) {
        // The nested form has the same timeline cut into inner sequences, so leftover time has to
        // pass through container borders as well.
        for (bool nested : {false, true}) {
            Node* node = addNode();
            int steps = 0, calledAt = 0;
            auto* call = CallFunc::create([&] { calledAt = steps; });
            FiniteTimeAction* action =
                nested ? static_cast<FiniteTimeAction*>(Sequence::create(
                             Sequence::create(MoveBy::create(0.125f, {5, 0}), MoveBy::create(0.125f, {5, 0}), nullptr),
                             Sequence::create({call, MoveBy::create(0.25f, {0, 10})}), nullptr))
                       : Sequence::create(MoveBy::create(0.25f, {10, 0}), call, MoveBy::create(0.25f, {0, 10}), nullptr);
            node->runAction(action);
            float yAfterCall = -1;
            // The cap turns an action that does not finish into a failed check instead of an
            // endless loop.
            while (node->getNumberOfRunningActions() > 0 && steps < 1000) {
                // Counted before stepping, because the callback runs inside step() and records
                // this number.
                ++steps;
                step(c.dt);
                if (steps == c.callStep)
                    yAfterCall = node->getPositionY();
            }
            EXPECT_EQ(calledAt, c.callStep) << "dt " << c.dt << (nested ? " nested" : "");
            EXPECT_EQ(steps, c.doneStep) << "dt " << c.dt << (nested ? " nested" : "");
            EXPECT_NEAR(yAfterCall, c.yAfterCallStep, 1e-4) << "dt " << c.dt << (nested ? " nested" : "");
            EXPECT_EQ(node->getPosition(), Vec2(10, 10)) << "dt " << c.dt << (nested ? " nested" : "");
        }
    }
}

// Twelve 0.08 s turns last 0.96 s: 58 frames at 60 Hz, not the 60 that rounding each turn up
// to whole frames would take.
TEST_F(TimingTest, ALongSequenceDoesNotDriftByWholeFrames)
{
    Node* node = addNode();
    std::vector<FiniteTimeAction*> turns;
    // The cast gives both branches of the conditional one pointer type.
    for (float angle : {10, 0, -10, 0, 6, 0, -6, 0, 3, 0, -3, 0})
        turns.push_back(angle != 0 ? static_cast<ActionInterval*>(EaseSineOut::create(RotateTo::create(0.08f, angle)))
                                   : EaseSineIn::create(RotateTo::create(0.08f, angle)));
    node->runAction(Sequence::createWithVector(turns));
    EXPECT_EQ(stepsUntilIdle(node, 1.0f / 60), 58);
    EXPECT_EQ(node->getRotation(), 0);
}

TEST_F(TimingTest, RepeatRunsEveryRoundItsFramesCover)
{
    struct Case {
        float dt;
        std::vector<int> callsPerStep;
    };
    // A round lasts 0.1 s. Steps of 0.25 s reach 0.25 s and 0.5 s, so 2 rounds end in the first
    // step and 3 in the second; a step of 0.7 s has to run all 5.
    const Case cases[] = {
        {0.25f, {2, 3}},
        {0.7f, {5}},
        {0.06f, {0, 1, 0, 1, 1, 0, 1, 0, 1}},  // 0.3 s is reached in step 5, 0.5 s in step 9
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        int calls = 0;
        // The move has no duration, yet has to add its 1 unit in each round, which the final x of
        // 5 confirms.
        node->runAction(Repeat::create(
            Sequence::create(DelayTime::create(0.1f), MoveBy::create(0, {1, 0}), CallFunc::create([&] { ++calls; }),
                             nullptr),
            5));
        std::vector<int> perStep;
        while (node->getNumberOfRunningActions() > 0 && perStep.size() < 100) {
            int before = calls;
            step(c.dt);
            perStep.push_back(calls - before);
        }
        EXPECT_EQ(perStep, c.callsPerStep) << "dt " << c.dt;
        EXPECT_EQ(node->getPositionX(), 5) << "dt " << c.dt;
    }
}

TEST_F(TimingTest, RepeatForeverCarriesLeftoversAndIsNeverDone)
{
    Node* node = addNode();
    int rounds = 0;
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(0.1f, {1, 0}), CallFunc::create([&] { ++rounds; }), nullptr)));
    step(0.25f, 4);  // 1 s: ten rounds, whatever the frames
    EXPECT_EQ(rounds, 10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-4);
    // 600 frames are 10 s, a hundred more rounds, enough for time lost at the round borders to
    // show in the count.
    step(1.0f / 60, 600);
    EXPECT_EQ(rounds, 110);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(TimingTest, SpawnEndsWithItsLongestChild)
{
    Node* node = addNode();
    int calls = 0;
    node->runAction(Spawn::create(MoveBy::create(1, {100, 0}), RotateBy::create(0.5f, 90),
                                  CallFunc::create([&] { ++calls; }), nullptr));
    step(0.3f);
    EXPECT_EQ(calls, 1);
    step(0.3f);
    // The step runs to 0.6 s, past the 0.5 s of the rotation, which must stop at 90 and not run on
    // to 108.
    EXPECT_EQ(node->getRotation(), 90);  // the rotation ended within this step
    EXPECT_NEAR(node->getPositionX(), 60, 1e-4);
    step(0.3f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(0.1f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getPositionX(), 100);
    // The instant child ran in the first step and must not run again when the Spawn ends.
    EXPECT_EQ(calls, 1);
}

TEST_F(TimingTest, SpeedScalesTheInnerTime)
{
    Node* node = addNode();
    auto* speed = Speed::create(MoveBy::create(1, {60, 0}), 2);
    node->runAction(speed);
    step(1.0f / 60, 15);  // a quarter second at double speed: half-way
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3);
    speed->setSpeed(0.5f);
    step(1.0f / 60, 30);  // half a second at half speed: another quarter
    EXPECT_NEAR(node->getPositionX(), 45, 1e-3);
    // 15 units are left, a quarter second of inner time, which takes half a second or 30 frames at
    // half speed.
    EXPECT_EQ(stepsUntilIdle(node, 1.0f / 60), 30);
    EXPECT_EQ(node->getPositionX(), 60);

    Node* spinner = addNode();
    // Speed also has to wrap an action that has no end: 0.25 s · 3 is three quarters of a turn.
    spinner->runAction(Speed::create(RepeatForever::create(RotateBy::create(1, 360)), 3));
    step(0.25f);
    EXPECT_NEAR(spinner->getRotation(), 270, 1e-3);
}
