/*
 * Maps easing names to curve functions in one shared table, which both the name check and the
 * evaluation consult, so an added entry serves both.
 */
#include "Easing.h"

#include <map>

#include "engine/math/TweenFunction.h"

namespace assetgen {

namespace {

using Curve = float (*)(float);

const std::map<std::string, Curve>& curves() {
    namespace tf = ze::tweenfunc;
    // Built once, on the first call. The lambdas adapt what does not fit the one-argument
    // signature, such as the elastic curve, whose second argument is fixed at 0.3.
    static const std::map<std::string, Curve> table = {
        {"linear", tf::linear},           {"none", [](float) { return 0.f; }},
        {"sineEaseIn", tf::sineEaseIn},   {"sineEaseOut", tf::sineEaseOut},     {"sineEaseInOut", tf::sineEaseInOut},
        {"quadEaseIn", tf::quadEaseIn},   {"quadEaseOut", tf::quadEaseOut},     {"quadEaseInOut", tf::quadEaseInOut},
        {"cubicEaseIn", tf::cubicEaseIn}, {"cubicEaseOut", tf::cubicEaseOut},   {"cubicEaseInOut", tf::cubicEaseInOut},
        {"expoEaseOut", tf::expoEaseOut}, {"backEaseIn", tf::backEaseIn},       {"backEaseOut", tf::backEaseOut},
        {"bounceEaseOut", tf::bounceEaseOut},
        {"elasticEaseOut", [](float t) { return tf::elasticEaseOut(t, 0.3f); }},
    };
    return table;
}

}  // namespace

bool Easing::known(const std::string& name) { return curves().count(name) != 0; }

// An unknown name falls back to t itself, that is, linear progress, so callers wanting an error
// must ask known() first.
double Easing::apply(const std::string& name, double t) {
    auto it = curves().find(name);
    return it == curves().end() ? t : it->second(float(t));
}

}  // namespace assetgen
