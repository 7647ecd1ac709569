/*
 * Maps a progress value t, normally 0 to 1, to an eased progress value. Families such as quad and
 * circ define only a slow-starting In curve; mirror turns it into the Out form and halves into
 * InOut. Back and elastic curves leave the 0..1 range on the way, so callers must accept values
 * outside it.
 */
#include "engine/actions/TweenFunction.h"

#include <cmath>
#include <numbers>

namespace ze::tweenfunc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

using Curve = float (*)(float);

// Turns the In curve by 180 degrees about the centre: quadIn at t 0.25 gives 1 - 0.75 * 0.75 =
// 0.4375.
float mirror(Curve in, float t)
{
    return 1 - in(1 - t);
}

// Squeezes the curve into the first half and its mirror into the second, meeting at 0.5. With
// quadIn, t 0.25 gives 0.125 and 0.75 gives 0.875.
float halves(Curve in, float t)
{
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float quartIn(float t) { return t * t * t * t; }
float quintIn(float t) { return t * t * t * t * t; }
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
// fmax keeps the root's argument from going negative when t lies beyond 1.
float circIn(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
// Dips below 0 before rising: t 0.5 gives about -0.088, and t 1 gives 1.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float expoIn(float t)
{
    // The formula gives 2^-10, about 0.001, at t 0, so the start is pinned to 0.
    if (t <= 0)
        return 0;
    return t >= 1 ? 1 : std::exp2(10 * (t - 1));
}

float bounceOut(float t)
{
    // Four parabolas that meet at height 1, since n is d squared; the added constants are the low
    // points of the later three.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float bounceIn(float t)
{
    return mirror(bounceOut, t);
}

// The In elastic curve; the Out and InOut forms mirror it, as the other families do.
float elasticIn(float t, float period)
{
    if (t <= 0 || t >= 1)
        return t <= 0 ? 0 : 1;
    if (period <= 0)
        period = 0.3f;
    // A quarter-period shift makes the sine -1 at t 1, so the curve runs into the pinned end value
    // of 1.
    float s = period / 4;
    t -= 1;
    return -std::exp2(10 * t) * std::sin((t - s) * 2 * kPi / period);
}

}  // namespace

float linear(float t) { return t; }

float easeIn(float t, float rate) { return std::pow(t, rate); }
float easeOut(float t, float rate) { return 1 - std::pow(1 - t, rate); }
float easeInOut(float t, float rate)
{
    return t < 0.5f ? std::pow(2 * t, rate) / 2 : 1 - std::pow(2 - 2 * t, rate) / 2;
}

float sineEaseIn(float t) { return sineIn(t); }
float sineEaseOut(float t) { return std::sin(t * kPi / 2); }
float sineEaseInOut(float t) { return (1 - std::cos(t * kPi)) / 2; }

float expoEaseIn(float t) { return expoIn(t); }
float expoEaseOut(float t) { return mirror(expoIn, t); }
float expoEaseInOut(float t) { return halves(expoIn, t); }

float quadEaseIn(float t) { return quadIn(t); }
float quadEaseOut(float t) { return mirror(quadIn, t); }
float quadEaseInOut(float t) { return halves(quadIn, t); }
float cubicEaseIn(float t) { return cubicIn(t); }
float cubicEaseOut(float t) { return mirror(cubicIn, t); }
float cubicEaseInOut(float t) { return halves(cubicIn, t); }
float quartEaseIn(float t) { return quartIn(t); }
float quartEaseOut(float t) { return mirror(quartIn, t); }
float quartEaseInOut(float t) { return halves(quartIn, t); }
float quintEaseIn(float t) { return quintIn(t); }
float quintEaseOut(float t) { return mirror(quintIn, t); }
float quintEaseInOut(float t) { return halves(quintIn, t); }

float circEaseIn(float t) { return circIn(t); }
float circEaseOut(float t) { return mirror(circIn, t); }
float circEaseInOut(float t) { return halves(circIn, t); }

float backEaseIn(float t) { return backIn(t); }
float backEaseOut(float t) { return mirror(backIn, t); }
float backEaseInOut(float t) { return halves(backIn, t); }

float elasticEaseIn(float t, float period) { return elasticIn(t, period); }
// mirror and halves take a one-argument curve, so the elastic forms write the same formulas out to
// pass the period.
float elasticEaseOut(float t, float period) { return 1 - elasticIn(1 - t, period); }
float elasticEaseInOut(float t, float period)
{
    return t < 0.5f ? elasticIn(2 * t, period) / 2 : 1 - elasticIn(2 - 2 * t, period) / 2;
}

float bounceEaseIn(float t) { return bounceIn(t); }
float bounceEaseOut(float t) { return bounceOut(t); }
float bounceEaseInOut(float t) { return halves(bounceIn, t); }

}  // namespace ze::tweenfunc
