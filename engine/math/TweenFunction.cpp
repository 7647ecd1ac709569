/*
 * Computes easing curves, mostly from one In curve per family: mirror() derives the Out form and
 * halves() the InOut form, and a macro stamps out the three public functions. Bounce starts from
 * its Out curve instead, while the power and elastic curves spell the same formulas out because
 * they take a second argument.
 */
#include "engine/math/TweenFunction.h"

#include <cmath>
#include <numbers>

namespace ze::tweenfunc {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kBackOvershoot = 1.70158f;

using Curve = float (*)(float);

// Turns the curve half a turn about (0.5, 0.5): quadIn at t = 0.25 gives 1 - 0.75 * 0.75 = 0.4375.
float mirror(Curve in, float t)
{
    return 1 - in(1 - t);
}

// Both halves meet at 0.5, because in(1) is 1. With quadIn, t = 0.75 gives 1 - 0.25 / 2 = 0.875.
float halves(Curve in, float t)
{
    return t < 0.5f ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2;
}

float quadIn(float t) { return t * t; }
float cubicIn(float t) { return t * t * t; }
float quartIn(float t) { return t * t * t * t; }
float quintIn(float t) { return t * t * t * t * t; }
float sineIn(float t) { return 1 - std::cos(t * kPi / 2); }
// fmax keeps a t slightly above 1 from giving the square root of a negative number, which is NaN.
float circIn(float t) { return 1 - std::sqrt(std::fmax(0.0f, 1 - t * t)); }
// Negative until t reaches about 0.63 (1.70158 / 2.70158), then climbs to 1.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float expoIn(float t)
{
    // The ends are pinned because the formula gives 2^-10, not 0, at t = 0.
    if (t <= 0)
        return 0;
    return t >= 1 ? 1 : std::exp2(10 * (t - 1));
}

float bounceOut(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    // Four parabolas of equal steepness, each shifted to join the one before: at t = 1 / 2.75 the
    // first gives 1 and the second 0.25 + 0.75 = 1.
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
    // The period is a divisor below, so zero or less is replaced.
    if (period <= 0)
        period = 0.3f;
    float s = period / 4;
    t -= 1;
    // s is a quarter period, so at the end the sine stands at -1 and the curve arrives at 1.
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

// The three members of a family built from its In curve.
#define ZE_EASE_FAMILY(family, in)                                   \
    float family##EaseIn(float t) { return in(t); }                  \
    float family##EaseOut(float t) { return mirror(in, t); }         \
    float family##EaseInOut(float t) { return halves(in, t); }

ZE_EASE_FAMILY(sine, sineIn)
ZE_EASE_FAMILY(expo, expoIn)
ZE_EASE_FAMILY(quad, quadIn)
ZE_EASE_FAMILY(cubic, cubicIn)
ZE_EASE_FAMILY(quart, quartIn)
ZE_EASE_FAMILY(quint, quintIn)
ZE_EASE_FAMILY(circ, circIn)
ZE_EASE_FAMILY(back, backIn)

#undef ZE_EASE_FAMILY

float elasticEaseIn(float t, float period) { return elasticIn(t, period); }
float elasticEaseOut(float t, float period) { return 1 - elasticIn(1 - t, period); }
float elasticEaseInOut(float t, float period)
{
    return t < 0.5f ? elasticIn(2 * t, period) / 2 : 1 - elasticIn(2 - 2 * t, period) / 2;
}

float bounceEaseIn(float t) { return bounceIn(t); }
float bounceEaseOut(float t) { return bounceOut(t); }
float bounceEaseInOut(float t) { return halves(bounceIn, t); }

}  // namespace ze::tweenfunc
