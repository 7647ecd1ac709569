#pragma once

namespace ze {

// The easing curves, in families of three: In, Out, InOut. Reversing an eased action swaps
// In and Out of the same family (InOut is its own mirror image).
enum class Easing {
    In, Out, InOut,  // power curves, parameter = rate
    SineIn, SineOut, SineInOut,
    ExponentialIn, ExponentialOut, ExponentialInOut,
    QuadraticIn, QuadraticOut, QuadraticInOut,
    CubicIn, CubicOut, CubicInOut,
    QuarticIn, QuarticOut, QuarticInOut,
    QuinticIn, QuinticOut, QuinticInOut,
    CircleIn, CircleOut, CircleInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,  // parameter = period
    BounceIn, BounceOut, BounceInOut,
};

// The parameter a curve takes when none is given (rate 2, period 0.3; unused by the rest).
constexpr float defaultEasingParameter(Easing curve)
{
    switch (curve) {
    case Easing::In:
    case Easing::Out:
    case Easing::InOut:
        return 2.0f;
    case Easing::ElasticIn:
    case Easing::ElasticOut:
    case Easing::ElasticInOut:
        return 0.3f;
    default:
        return 0.0f;
    }
}

constexpr Easing reversedEasing(Easing curve)
{
    int index = static_cast<int>(curve);
    switch (index % 3) {
    case 0:
        return static_cast<Easing>(index + 1);
    case 1:
        return static_cast<Easing>(index - 1);
    default:
        return curve;
    }
}

// The eased progress at t (the tweenfunc curve of that name).
float applyEasing(Easing curve, float t, float parameter);

}  // namespace ze
