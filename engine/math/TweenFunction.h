#pragma once

namespace ze::tweenfunc {

// Easing curves: each maps progress t in [0, 1] to eased progress, 0 at 0 and 1 at 1
// (back and elastic curves overshoot in between). An Out curve is its In curve mirrored,
// out(t) = 1 - in(1 - t); an InOut curve runs the In curve for the first half and the Out
// curve for the second.

float linear(float t);

float easeIn(float t, float rate);  // t^rate
float easeOut(float t, float rate);
float easeInOut(float t, float rate);

float sineEaseIn(float t);
float sineEaseOut(float t);
float sineEaseInOut(float t);

float expoEaseIn(float t);
float expoEaseOut(float t);
float expoEaseInOut(float t);

float quadEaseIn(float t);
float quadEaseOut(float t);
float quadEaseInOut(float t);
float cubicEaseIn(float t);
float cubicEaseOut(float t);
float cubicEaseInOut(float t);
float quartEaseIn(float t);
float quartEaseOut(float t);
float quartEaseInOut(float t);
float quintEaseIn(float t);
float quintEaseOut(float t);
float quintEaseInOut(float t);

float circEaseIn(float t);
float circEaseOut(float t);
float circEaseInOut(float t);

// Pulls back first (overshoot 1.70158, about 10 %).
float backEaseIn(float t);
float backEaseOut(float t);
float backEaseInOut(float t);

// A decaying spring; period is the length of one swing in units of the whole action.
float elasticEaseIn(float t, float period);
float elasticEaseOut(float t, float period);
float elasticEaseInOut(float t, float period);

float bounceEaseIn(float t);
float bounceEaseOut(float t);
float bounceEaseInOut(float t);

}  // namespace ze::tweenfunc
