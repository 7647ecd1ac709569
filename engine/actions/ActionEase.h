/*
 * Wraps an interval action so that its progress follows an easing curve, with the curve chosen
 * either at run time or by type. ActionEase holds the inner action, curve and parameter and does
 * all the work; the EaseAction template only fixes the curve, and the aliases name its instances.
 * Time enters through the inherited step(), which calls update() with linear progress, and
 * update() hands the eased value to the inner action.
 */
#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Easing.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Runs an interval action through an easing curve: same duration, warped progress.
class ActionEase : public ActionInterval {
public:
    static ActionEase* create(ActionInterval* action, Easing curve, float parameter);
    // Looks up the curve's default parameter and passes it to the three-argument overload.
    static ActionEase* create(ActionInterval* action, Easing curve)
    {
        return create(action, curve, defaultEasingParameter(curve));
    }
    bool init(ActionInterval* action, Easing curve, float parameter);

    ActionEase* clone() const override;
    // The inner action reversed, through the mirrored curve, so the way back retraces the way there.
    ActionEase* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    // Takes linear progress; the value the inner action receives may lie outside 0 to 1 for some
    // curves.
    void update(float t) override;

    ActionInterval* getInnerAction() const { return m_inner.get(); }
    Easing getCurve() const { return m_curve; }
    float getParameter() const { return m_parameter; }

private:
    // Null until init() has succeeded. Cloning, reversing, starting, stopping and updating all
    // dereference it without a check, so they need a successfully initialised object.
    RefPtr<ActionInterval> m_inner;
    Easing m_curve = Easing::In;
    float m_parameter = 0;
};

// One named action per curve, in the familiar style: EaseSineIn::create(action),
// EaseIn::create(action, rate), EaseElasticOut::create(action, period).
template <Easing Curve>
class EaseAction : public ActionEase {
public:
    // Hides both inherited create() overloads, so a named ease cannot be given another curve
    // through its own create().
    static EaseAction* create(ActionInterval* action, float parameter = defaultEasingParameter(Curve))
    {
        return createAndInit<EaseAction>(action, parameter);
    }
    bool init(ActionInterval* action, float parameter) { return ActionEase::init(action, Curve, parameter); }
    // Overridden so that a copy keeps the named type. reverse() is not overridden and returns a
    // plain ActionEase, because the mirrored curve is a run-time value while Curve is fixed at
    // compile time.
    EaseAction* clone() const override { return create(getInnerAction()->clone(), getParameter()); }
};

using EaseIn = EaseAction<Easing::In>;
using EaseOut = EaseAction<Easing::Out>;
using EaseInOut = EaseAction<Easing::InOut>;
using EaseSineIn = EaseAction<Easing::SineIn>;
using EaseSineOut = EaseAction<Easing::SineOut>;
using EaseSineInOut = EaseAction<Easing::SineInOut>;
using EaseExponentialIn = EaseAction<Easing::ExponentialIn>;
using EaseExponentialOut = EaseAction<Easing::ExponentialOut>;
using EaseExponentialInOut = EaseAction<Easing::ExponentialInOut>;
using EaseQuadraticActionIn = EaseAction<Easing::QuadraticIn>;
using EaseQuadraticActionOut = EaseAction<Easing::QuadraticOut>;
using EaseQuadraticActionInOut = EaseAction<Easing::QuadraticInOut>;
using EaseCubicActionIn = EaseAction<Easing::CubicIn>;
using EaseCubicActionOut = EaseAction<Easing::CubicOut>;
using EaseCubicActionInOut = EaseAction<Easing::CubicInOut>;
using EaseQuarticActionIn = EaseAction<Easing::QuarticIn>;
using EaseQuarticActionOut = EaseAction<Easing::QuarticOut>;
using EaseQuarticActionInOut = EaseAction<Easing::QuarticInOut>;
using EaseQuinticActionIn = EaseAction<Easing::QuinticIn>;
using EaseQuinticActionOut = EaseAction<Easing::QuinticOut>;
using EaseQuinticActionInOut = EaseAction<Easing::QuinticInOut>;
using EaseCircleActionIn = EaseAction<Easing::CircleIn>;
using EaseCircleActionOut = EaseAction<Easing::CircleOut>;
using EaseCircleActionInOut = EaseAction<Easing::CircleInOut>;
using EaseBackIn = EaseAction<Easing::BackIn>;
using EaseBackOut = EaseAction<Easing::BackOut>;
using EaseBackInOut = EaseAction<Easing::BackInOut>;
using EaseElasticIn = EaseAction<Easing::ElasticIn>;
using EaseElasticOut = EaseAction<Easing::ElasticOut>;
using EaseElasticInOut = EaseAction<Easing::ElasticInOut>;
using EaseBounceIn = EaseAction<Easing::BounceIn>;
using EaseBounceOut = EaseAction<Easing::BounceOut>;
using EaseBounceInOut = EaseAction<Easing::BounceInOut>;

}  // namespace ze
