#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/BlendFunc.h"

namespace ze {

class PlistValue;

// What a particle description (the standard particle property list) says. Sizes, speeds and
// radii are in design units, angles in degrees (counter-clockwise from +x for the emission
// angle, clockwise for particle spin), times in seconds; -1 duration emits for ever.
struct ParticleConfig {
    enum class EmitterMode { GRAVITY, RADIUS };

    int maxParticles = 0;
    float duration = -1;
    float emissionRate = 0;  // particles per second
    EmitterMode mode = EmitterMode::GRAVITY;
    Vec2 sourcePositionVariance;
    float life = 1, lifeVariance = 0;
    float angle = 90, angleVariance = 0;
    float startSize = 16, startSizeVariance = 0;
    float endSize = -1, endSizeVariance = 0;  // -1: keep the start size
    Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
    Color4F endColor{1, 1, 1, 0}, endColorVariance{0, 0, 0, 0};
    float startSpin = 0, startSpinVariance = 0;
    float endSpin = 0, endSpinVariance = 0;
    // Gravity mode
    Vec2 gravity;
    float speed = 0, speedVariance = 0;
    float radialAccel = 0, radialAccelVariance = 0;
    float tangentialAccel = 0, tangentialAccelVariance = 0;
    bool rotationIsDir = false;
    // Radius mode: particles circle the emitter from the start radius to the end radius.
    float startRadius = 0, startRadiusVariance = 0;
    float endRadius = 0, endRadiusVariance = 0;
    float rotatePerSecond = 0, rotatePerSecondVariance = 0;

    BlendFunc blend = BlendFunc::alphaPremultiplied();
    std::string textureFileName;  // next to the description file, or through the search paths

    // From a parsed property list; false (error names the key) when a required value is
    // missing or out of range. fileDirectory is the description's folder ("" or ending in '/').
    static bool fromPlist(const PlistValue& plist, const std::string& fileDirectory, ParticleConfig& out,
                          std::string& error);
};

}  // namespace ze
