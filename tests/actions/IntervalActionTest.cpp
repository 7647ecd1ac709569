/*
 * Runs timed and instant actions on nodes and compares what they do to position, rotation, scale,
 * opacity, colour and visibility with values worked out by hand. The main test is a table: a
 * factory makes the action, a fresh node runs it, and stateOf() snapshots go through expectState()
 * at the middle and at the end. The other tests look at the short way of RotateTo, moves that add
 * up, reverses, bad arguments, blinking and instant actions.
 */
#include <functional>
#include <string>

#include "ActionFixture.h"

using namespace ze;

namespace {

// The brace initialisers in stateOf() and in the tests fill this by position, so moving or adding
// a field means changing them too.
struct NodeState {
    Vec2 position;
    float rotation, scaleX, scaleY;
    uint8_t opacity;
    Color3B color;
};

NodeState stateOf(const Node* node)
{
    return {node->getPosition(), node->getRotation(), node->getScaleX(), node->getScaleY(), node->getOpacity(),
            node->getColor()};
}

void expectState(const NodeState& actual, const NodeState& expected, const std::string& what)
{
    EXPECT_NEAR(actual.position.x, expected.position.x, 1e-3) << what;
    EXPECT_NEAR(actual.position.y, expected.position.y, 1e-3) << what;
    EXPECT_NEAR(actual.rotation, expected.rotation, 1e-3) << what;
    EXPECT_NEAR(actual.scaleX, expected.scaleX, 1e-5) << what;
    EXPECT_NEAR(actual.scaleY, expected.scaleY, 1e-5) << what;
    // Opacity and colour are whole numbers and compared exactly, so the tables also fix the
    // rounding: a fade from 200 to 255 passes 227.5 and must show 228.
    EXPECT_EQ(actual.opacity, expected.opacity) << what;
    EXPECT_EQ(actual.color, expected.color) << what;
}

class IntervalActionTest : public ActionFixture {};

}  // namespace

// Every node starts at (10, 20), rotation 30, scale 2 × 3, opacity 200, colour (100, 100, 100);
// each action lasts 1 s and is stepped at 1/60 s to its end and to its middle.
TEST_F(IntervalActionTest, EachFamilyReachesItsEndAndPassesItsMiddle)
{
    struct Case {
        std::string name;
        // A factory rather than an action, so the action is created just before its node runs it
        // and not when the table is built.
        std::function<FiniteTimeAction*()> make;
        NodeState middle, end;
    };
    const NodeState start{{10, 20}, 30, 2, 3, 200, {100, 100, 100}};
    // Copies the start state and changes the copy, so a case names just the properties its action
    // touches and the others are checked to have stayed put.
    auto with = [&](auto change) {
        NodeState s = start;
        change(s);
        return s;
    };
    PointArray* path = PointArray::create({{0, 0}, {100, 0}, {100, 100}});
    // The lambdas capture a bare pointer that owns nothing; this reference keeps the points alive
    // until the last case has run, and the release at the end balances it.
    path->retain();
    // The Bezier braces give the end point first, then the two control points. For BezierBy the
    // relative points are p0 = (0, 0), p1 = (0, 40), p2 = (80, 40), p3 = (80, 0), so the middle is
    // (320 / 8, 240 / 8) = (40, 30), which added to (10, 20) makes (50, 50). FadeIn goes on from
    // the current 200 instead of starting at 0. ReverseTime plays its move from the far end, so it
    // finishes where the node began. The eased move is at 1.015625 · 100 + 10 = 111.5625 half-way,
    // past its target.
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(1, {100, -40}); },
         with([](NodeState& s) { s.position = {60, 0}; }), with([](NodeState& s) { s.position = {110, -20}; })},
        {"MoveTo", [] { return MoveTo::create(1, {-10, 40}); },
         with([](NodeState& s) { s.position = {0, 30}; }), with([](NodeState& s) { s.position = {-10, 40}; })},
        // The curve's middle is (p0 + 3 p1 + 3 p2 + p3) / 8 of the relative points.
        {"BezierBy", [] { return BezierBy::create(1, {{80, 0}, {0, 40}, {80, 40}}); },
         with([](NodeState& s) { s.position = {50, 50}; }), with([](NodeState& s) { s.position = {90, 20}; })},
        {"BezierTo", [] { return BezierTo::create(1, {{90, 20}, {10, 60}, {90, 60}}); },
         with([](NodeState& s) { s.position = {50, 50}; }), with([](NodeState& s) { s.position = {90, 20}; })},
        // Two segments: the middle is exactly the middle control point.
        {"CardinalSplineTo", [path] { return CardinalSplineTo::create(1, path, 0.3f); },
         with([](NodeState& s) { s.position = {100, 0}; }), with([](NodeState& s) { s.position = {100, 100}; })},
        {"CatmullRomBy", [path] { return CatmullRomBy::create(1, path); },
         with([](NodeState& s) { s.position = {110, 20}; }), with([](NodeState& s) { s.position = {110, 120}; })},
        {"RotateBy", [] { return RotateBy::create(1, -90); },
         with([](NodeState& s) { s.rotation = -15; }), with([](NodeState& s) { s.rotation = -60; })},
        {"RotateTo", [] { return RotateTo::create(1, 90); },
         with([](NodeState& s) { s.rotation = 60; }), with([](NodeState& s) { s.rotation = 90; })},
        {"ScaleTo", [] { return ScaleTo::create(1, 4); },
         with([](NodeState& s) { s.scaleX = 3, s.scaleY = 3.5f; }), with([](NodeState& s) { s.scaleX = 4, s.scaleY = 4; })},
        {"ScaleBy", [] { return ScaleBy::create(1, 2, 0.5f); },
         with([](NodeState& s) { s.scaleX = 3, s.scaleY = 2.25f; }), with([](NodeState& s) { s.scaleX = 4, s.scaleY = 1.5f; })},
        {"FadeTo", [] { return FadeTo::create(1, 100); },
         with([](NodeState& s) { s.opacity = 150; }), with([](NodeState& s) { s.opacity = 100; })},
        {"FadeIn", [] { return FadeIn::create(1); },
         with([](NodeState& s) { s.opacity = 228; }), with([](NodeState& s) { s.opacity = 255; })},
        {"FadeOut", [] { return FadeOut::create(1); },
         with([](NodeState& s) { s.opacity = 100; }), with([](NodeState& s) { s.opacity = 0; })},
        {"TintTo", [] { return TintTo::create(1, 200, 0, 101); },
         with([](NodeState& s) { s.color = {150, 50, 101}; }), with([](NodeState& s) { s.color = {200, 0, 101}; })},
        // Channels stay within 0..255.
        {"TintBy", [] { return TintBy::create(1, 300, -60, 0); },
         with([](NodeState& s) { s.color = {250, 70, 100}; }), with([](NodeState& s) { s.color = {255, 40, 100}; })},
        {"DelayTime", [] { return DelayTime::create(1); }, start, start},
        {"ReverseTime", [] { return ReverseTime::create(MoveBy::create(1, {100, -40})); },
         with([](NodeState& s) { s.position = {60, 0}; }), start},
        {"Eased MoveBy lands exactly", [] { return EaseElasticOut::create(MoveBy::create(1, {100, 0})); },
         with([](NodeState& s) { s.position = {111.5625f, 20}; }), with([](NodeState& s) { s.position = {110, 20}; })},
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        // These setters repeat the values of start; change both together, or the expected states
        // no longer fit.
        node->setPosition(10, 20);
        node->setRotation(30);
        node->setScale(2, 3);
        node->setOpacity(200);
        node->setColor({100, 100, 100});
        node->runAction(c.make());
        step(1.0f / 60, 30);
        expectState(stateOf(node), c.middle, c.name + " (middle)");
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << c.name;
        // The second half brings the sum to sixty float frames of 1/60 s, which must count as a
        // full second: an action still waiting for a rounding remainder would fail the count of 0
        // below.
        step(1.0f / 60, 30);
        expectState(stateOf(node), c.end, c.name + " (end)");
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
    }
    path->release();
}

TEST_F(IntervalActionTest, RotateToTakesTheShortWayAndEndsOnTheGivenAngle)
{
    struct Case {
        float from, to, middle;
    };
    // The turn is the difference brought into the half circle either way: 170 to -170 is -340,
    // which becomes +20, so the middle is 180. From 720 to 90 it is -630, which becomes +90, and
    // the middle is 720 + 45 = 765.
    const Case cases[] = {
        {170, -170, 180},  // through 180, not back through 0
        {-170, 170, -180},
        {350, 10, 360},
        {10, 350, 0},
        {0, 90, 45},
        {720, 90, 765},  // whole turns of the start are not unwound
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(RotateTo::create(1, c.to));
        step(0.5f);
        EXPECT_NEAR(node->getRotation(), c.middle, 1e-3) << c.from << " -> " << c.to;
        step(0.5f);
        // The end is the angle as given, not the sum of start and turn: 350 to 10 passes 360 but
        // finishes on 10, not on 370.
        EXPECT_EQ(node->getRotation(), c.to) << c.from << " -> " << c.to;
    }
}

TEST_F(IntervalActionTest, MovesStackWithOtherMovers)
{
    Node* node = addNode();
    node->runAction(MoveBy::create(1, {100, 0}));
    node->runAction(MoveBy::create(1, {0, 50}));
    // Both moves are half done here, at (50, 25). Each has to add its own increment to the current
    // position; one that wrote start plus progress would wipe out the other move and the jump
    // below.
    step(0.5f);
    node->setPosition(node->getPosition() + Vec2(0, 1000));  // a jump while moving is kept
    step(0.5f);
    EXPECT_NEAR(node->getPositionX(), 100, 1e-4);
    EXPECT_NEAR(node->getPositionY(), 1050, 1e-4);
}

TEST_F(IntervalActionTest, ReversesRetraceTheWayBack)
{
    struct Case {
        std::string name;
        std::function<FiniteTimeAction*()> make;
    };
    const Case cases[] = {
        {"MoveBy", [] { return MoveBy::create(0.5f, {30, 40}); }},
        {"BezierBy", [] { return BezierBy::create(0.5f, {{30, 40}, {100, 0}, {0, 100}}); }},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 1.2f); }},
        {"RotateBy", [] { return RotateBy::create(0.5f, 45); }},
        {"eased Sequence", [] {
             // At half time the back curve gives about -0.0877, so the Sequence is driven with a
             // progress below 0, and its reverse with the mirrored value above 1.
             return EaseBackIn::create(Sequence::create(MoveBy::create(0.25f, {10, 0}), RotateBy::create(0.25f, 20),
                                                        nullptr));
         }},
        {"Spawn of unequal lengths", [] {
             // After 0.25 s the scaling has long ended at 2. For the way back to match, the
             // reversed scaling has to wait 0.3 s and fill the last 0.2 s instead of starting at
             // once.
             return Spawn::create({MoveBy::create(0.5f, {10, 0}), ScaleBy::create(0.2f, 2)});
         }},
    };
    for (const Case& c : cases) {
        Node* node = addNode();
        node->setPosition(5, 5);
        FiniteTimeAction* there = c.make();
        FiniteTimeAction* back = there->reverse();
        ASSERT_NE(back, nullptr) << c.name;
        // There and back take 0.5 s each, so the steps below stop at 0.25 s, 0.75 s and 1 s:
        // half-way there, half-way back and at the end.
        node->runAction(Sequence::create({there, back}));
        // Half-way back along the reverse, the node is where it was half-way there.
        step(0.25f);
        NodeState halfThere = stateOf(node);
        step(0.5f);
        expectState(stateOf(node), halfThere, c.name + " half-way back");
        step(0.25f);
        expectState(stateOf(node), {{5, 5}, 0, 1, 1, 255, {255, 255, 255}}, c.name + " back at the start");
    }
}

TEST_F(IntervalActionTest, ActionsWithoutAnInverseReverseToNull)
{
    EXPECT_EQ(MoveTo::create(1, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(RotateTo::create(1, 10)->reverse(), nullptr);
    EXPECT_EQ(FadeTo::create(1, 10)->reverse(), nullptr);
    // ScaleBy normally has an inverse, the reciprocal factor, but 0 has none.
    EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);
    // A container with such a child has no inverse either.
    EXPECT_EQ(Sequence::create(MoveBy::create(1, {1, 1}), MoveTo::create(1, {2, 2}), nullptr)->reverse(), nullptr);
    // The cast gives null for a null reverse as well, so this checks both that there is an inverse
    // and that it is a FadeOut.
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1)->reverse()), nullptr);
}

TEST_F(IntervalActionTest, BadArgumentsGiveNullOrSafeValues)
{
    EXPECT_EQ(Sequence::create({MoveBy::create(1, {}), nullptr, DelayTime::create(1)}), nullptr);
    // A null before the last argument counts as a bad child and must not be taken for the end of
    // the list, which would silently drop the delay.
    EXPECT_EQ(Spawn::create(MoveBy::create(1, {}), nullptr, DelayTime::create(1), nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 3), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
    EXPECT_EQ(Speed::create(nullptr, 2), nullptr);
    EXPECT_EQ(CardinalSplineTo::create(1, PointArray::create(), 0), nullptr);
    EXPECT_EQ(Blink::create(1, 0), nullptr);
    EXPECT_EQ(MoveBy::create(-1, {1, 1})->getDuration(), 0);
    // Comparisons with NaN are false, so a plain test for a negative duration would let it
    // through.
    EXPECT_EQ(DelayTime::create(std::nanf(""))->getDuration(), 0);
}

TEST_F(IntervalActionTest, BlinkTogglesAndRestoresVisibility)
{
    Node* node = addNode();
    node->runAction(Blink::create(1, 2));
    bool seen[2] = {false, false};
    // Stops one frame short of the full second, so both states must have shown before the action
    // ends; seen is indexed by the visibility itself.
    for (int i = 0; i < 59; ++i) {
        step(1.0f / 60);
        seen[node->isVisible()] = true;
    }
    EXPECT_TRUE(seen[0] && seen[1]);
    step(1.0f / 60);
    EXPECT_TRUE(node->isVisible());
}

TEST_F(IntervalActionTest, InstantActionsActOnTheirTarget)
{
    Node* node = addNode();
    Node* seenByCallFuncN = nullptr;
    node->runAction(Sequence::create(Hide::create(), Place::create({7, 8}),
                                     CallFuncN::create([&](Node* n) { seenByCallFuncN = n; }), nullptr));
    // The three actions take no time, so one short step has to run them all.
    step(0.01f);
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Vec2(7, 8));
    EXPECT_EQ(seenByCallFuncN, node);
    node->runAction(Sequence::create(ToggleVisibility::create(), Show::create()->reverse(), nullptr));
    step(0.01f);
    EXPECT_FALSE(node->isVisible());  // shown by the toggle, hidden again by the reversed Show
}
