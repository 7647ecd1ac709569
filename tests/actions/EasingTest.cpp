/*
 * Checks the easing curves as plain functions from progress to eased progress, and then through
 * actions that apply them to a node. The curve tests loop over kAllCurves and call ease(), which
 * supplies the default parameter of the curve. End points and mirroring alone would not tell one
 * shape from another, so a table of hand-computed points pins the shapes down.
 */
#include <cmath>

#include "ActionFixture.h"
#include "engine/math/TweenFunction.h"

using namespace ze;

namespace {

// The tests tell In and InOut apart by the enum value modulo 3 (0 and 2), not by the place in this
// list, so Easing must keep its curves in threes. A curve missing here is not tested by the loops.
constexpr Easing kAllCurves[] = {
    Easing::In, Easing::Out, Easing::InOut,
    Easing::SineIn, Easing::SineOut, Easing::SineInOut,
    Easing::ExponentialIn, Easing::ExponentialOut, Easing::ExponentialInOut,
    Easing::QuadraticIn, Easing::QuadraticOut, Easing::QuadraticInOut,
    Easing::CubicIn, Easing::CubicOut, Easing::CubicInOut,
    Easing::QuarticIn, Easing::QuarticOut, Easing::QuarticInOut,
    Easing::QuinticIn, Easing::QuinticOut, Easing::QuinticInOut,
    Easing::CircleIn, Easing::CircleOut, Easing::CircleInOut,
    Easing::BackIn, Easing::BackOut, Easing::BackInOut,
    Easing::ElasticIn, Easing::ElasticOut, Easing::ElasticInOut,
    Easing::BounceIn, Easing::BounceOut, Easing::BounceInOut,
};

float ease(Easing curve, float t)
{
    return applyEasing(curve, t, defaultEasingParameter(curve));
}

class EasingTest : public ActionFixture {};

}  // namespace

TEST_F(EasingTest, EveryCurveRunsFromZeroToOneAndInOutPassesTheMiddle)
{
    for (Easing curve : kAllCurves) {
        int id = static_cast<int>(curve);
        EXPECT_NEAR(ease(curve, 0), 0, 1e-6) << "curve " << id;
        EXPECT_NEAR(ease(curve, 1), 1, 1e-6) << "curve " << id;
        if (id % 3 == 2) {
            EXPECT_NEAR(ease(curve, 0.5f), 0.5f, 1e-6) << "curve " << id;
        }
    }
}

TEST_F(EasingTest, OutCurvesMirrorTheirInCurves)
{
    for (Easing curve : kAllCurves) {
        if (static_cast<int>(curve) % 3 != 0)
            continue;
        Easing out = reversedEasing(curve);
        ASSERT_EQ(reversedEasing(out), curve);
        // The mirror rule is out(t) = 1 - in(1 - t): for the quadratic pair at 0.25 that is 1 -
        // 0.75² = 0.4375.
        for (float t : {0.1f, 0.25f, 0.5f, 0.8f})
            EXPECT_NEAR(ease(out, t), 1 - ease(curve, 1 - t), 1e-5) << "curve " << static_cast<int>(curve) << " t " << t;
    }
}

TEST_F(EasingTest, KnownPoints)
{
    struct Case {
        const char* name;
        float value, expected;
    };
    // At 0.5 a rate of 3 gives 0.5³ = 0.125 for easeIn and 1 - 0.125 for easeOut. backIn gives
    // 0.25 · (2.70158 · 0.5 - 1.70158) = -0.0876975, so code fed by a curve has to accept values
    // outside 0..1.
    const Case cases[] = {
        {"easeIn rate 3", tweenfunc::easeIn(0.5f, 3), 0.125f},
        {"easeOut rate 3", tweenfunc::easeOut(0.5f, 3), 0.875f},
        {"sineIn", tweenfunc::sineEaseIn(0.5f), 1 - std::sqrt(0.5f)},
        {"sineOut", tweenfunc::sineEaseOut(0.5f), std::sqrt(0.5f)},
        {"expoIn", tweenfunc::expoEaseIn(0.5f), 1.0f / 32},
        {"expoOut", tweenfunc::expoEaseOut(0.5f), 31.0f / 32},
        {"quadIn", tweenfunc::quadEaseIn(0.5f), 0.25f},
        {"cubicOut", tweenfunc::cubicEaseOut(0.5f), 0.875f},
        {"quartInOut", tweenfunc::quartEaseInOut(0.25f), 0.03125f},
        {"quintIn", tweenfunc::quintEaseIn(0.5f), 0.03125f},
        {"circIn", tweenfunc::circEaseIn(0.5f), 1 - std::sqrt(0.75f)},
        {"backIn dips below zero", tweenfunc::backEaseIn(0.5f), -0.0876975f},
        {"backOut overshoots", tweenfunc::backEaseOut(0.5f), 1.0876975f},
        {"elasticOut period 0.3", tweenfunc::elasticEaseOut(0.5f, 0.3f), 1.015625f},
        {"elasticIn period 0.3", tweenfunc::elasticEaseIn(0.5f, 0.3f), -0.015625f},
        {"bounceOut", tweenfunc::bounceEaseOut(0.5f), 0.765625f},
        {"bounceOut first landing", tweenfunc::bounceEaseOut(1 / 2.75f), 1.0f},
        {"bounceIn", tweenfunc::bounceEaseIn(0.5f), 0.234375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(c.value, c.expected, 1e-5) << c.name;
}

// An eased action applies the curve to its inner action's progress, ends exactly at the end,
// and its reverse is the inner reverse through the mirrored curve.
TEST_F(EasingTest, EasedActionsFollowTheirCurve)
{
    Node* node = addNode();
    node->runAction(EaseBounceOut::create(MoveBy::create(1, {0, -100})));
    step(0.5f);
    // bounceOut(0.5) is 0.765625, and that share of -100 is the expected height.
    EXPECT_NEAR(node->getPositionY(), -76.5625f, 1e-3);
    step(0.5f);
    // Compared without a tolerance: the last step has to land on the target itself, not on a
    // rounded product.
    EXPECT_EQ(node->getPositionY(), -100);

    auto* in = EaseIn::create(MoveBy::create(1, {10, 0}), 3);
    // The reverse keeps the rate, because Out mirrors In only at the same rate.
    ActionEase* back = in->reverse();
    EXPECT_EQ(back->getCurve(), Easing::Out);
    EXPECT_EQ(back->getParameter(), 3);
    EaseIn* copy = in->clone();
    EXPECT_EQ(copy->getParameter(), 3);
    EXPECT_EQ(copy->getDuration(), 1);
}
