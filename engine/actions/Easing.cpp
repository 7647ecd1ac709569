/*
 * Maps an easing value to its tweenfunc curve, so an action can store its curve as plain data and
 * look it up at each step. The function keeps no state: the same curve, progress and parameter
 * select the same call.
 */
#include "engine/actions/Easing.h"

#include "engine/math/TweenFunction.h"

namespace ze {

float applyEasing(Easing curve, float t, float parameter)
{
    using namespace tweenfunc;
    // Having no default label lets compilers warn when an enumerator is added without a case here.
    switch (curve) {
    // The three power curves take the parameter as their rate; the families from Sine to Back
    // ignore it.
    case Easing::In: return easeIn(t, parameter);
    case Easing::Out: return easeOut(t, parameter);
    case Easing::InOut: return easeInOut(t, parameter);
    case Easing::SineIn: return sineEaseIn(t);
    case Easing::SineOut: return sineEaseOut(t);
    case Easing::SineInOut: return sineEaseInOut(t);
    case Easing::ExponentialIn: return expoEaseIn(t);
    case Easing::ExponentialOut: return expoEaseOut(t);
    case Easing::ExponentialInOut: return expoEaseInOut(t);
    case Easing::QuadraticIn: return quadEaseIn(t);
    case Easing::QuadraticOut: return quadEaseOut(t);
    case Easing::QuadraticInOut: return quadEaseInOut(t);
    case Easing::CubicIn: return cubicEaseIn(t);
    case Easing::CubicOut: return cubicEaseOut(t);
    case Easing::CubicInOut: return cubicEaseInOut(t);
    case Easing::QuarticIn: return quartEaseIn(t);
    case Easing::QuarticOut: return quartEaseOut(t);
    case Easing::QuarticInOut: return quartEaseInOut(t);
    case Easing::QuinticIn: return quintEaseIn(t);
    case Easing::QuinticOut: return quintEaseOut(t);
    case Easing::QuinticInOut: return quintEaseInOut(t);
    case Easing::CircleIn: return circEaseIn(t);
    case Easing::CircleOut: return circEaseOut(t);
    case Easing::CircleInOut: return circEaseInOut(t);
    case Easing::BackIn: return backEaseIn(t);
    case Easing::BackOut: return backEaseOut(t);
    case Easing::BackInOut: return backEaseInOut(t);
    // Here the parameter is the period, so a rate meant for the power curves should not be carried
    // over.
    case Easing::ElasticIn: return elasticEaseIn(t, parameter);
    case Easing::ElasticOut: return elasticEaseOut(t, parameter);
    case Easing::ElasticInOut: return elasticEaseInOut(t, parameter);
    case Easing::BounceIn: return bounceEaseIn(t);
    case Easing::BounceOut: return bounceEaseOut(t);
    case Easing::BounceInOut: return bounceEaseInOut(t);
    }
    // Reached only by a value outside the enumerators, such as a bad cast; progress then stays
    // linear.
    return t;
}

}  // namespace ze
