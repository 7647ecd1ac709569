/*
 * Turns a parsed particle property list into a ParticleConfig in one pass. Values gather in a
 * local copy, and a failed check ends the pass with an error text. Plain numbers go through number
 * and color, which fall back to a default when a key is absent. The emission rate is read late
 * because its default is worked out from the pool size and the life.
 */
#include "engine/particles/ParticleConfig.h"

#include <cmath>

#include "engine/files/FileUtils.h"
#include "engine/files/PlistValue.h"

namespace ze {

namespace {

float number(const PlistValue& plist, const char* key, float fallback)
{
    return plist.has(key) ? plist[key].asFloat() : fallback;
}

// Each channel falls back by itself: with prefix "startColor" and only startColorRed in the file,
// green, blue and alpha keep the fallback's values.
Color4F color(const PlistValue& plist, const char* prefix, const Color4F& fallback)
{
    std::string p(prefix);
    return Color4F(number(plist, (p + "Red").c_str(), fallback.r), number(plist, (p + "Green").c_str(), fallback.g),
                   number(plist, (p + "Blue").c_str(), fallback.b), number(plist, (p + "Alpha").c_str(), fallback.a));
}

// Textures are premultiplied on load: a straight-alpha source factor becomes ONE.
BlendFunc blendFor(int src, int dst)
{
    BlendFunc blend{uint32_t(src), uint32_t(dst)};
    // The texture's colour already carries its alpha, so SRC_ALPHA would multiply by it twice and
    // darken soft edges. The destination factor stays as given.
    if (blend.src == BlendFunc::SRC_ALPHA)
        blend.src = BlendFunc::ONE;
    return blend;
}

}  // namespace

bool ParticleConfig::fromPlist(const PlistValue& plist, const std::string& fileDirectory, ParticleConfig& out,
                               std::string& error)
{
    if (!plist.isDict()) {
        error = "the property list is not a dictionary";
        return false;
    }
    if (!plist.has("maxParticles")) {
        error = "key 'maxParticles' is missing";
        return false;
    }
    ParticleConfig c;
    c.maxParticles = plist["maxParticles"].asInt();
    // The pool's memory is reserved from this count, so the upper bound also limits that
    // allocation.
    if (c.maxParticles <= 0 || c.maxParticles > 100000) {
        error = "key 'maxParticles' should be from 1 to 100000";
        return false;
    }
    c.duration = number(plist, "duration", -1);
    int type = plist["emitterType"].asInt();
    if (type != 0 && type != 1) {
        error = "key 'emitterType' should be 0 (gravity) or 1 (radius)";
        return false;
    }
    c.mode = type == 1 ? EmitterMode::RADIUS : EmitterMode::GRAVITY;
    c.sourcePositionVariance = Vec2(number(plist, "sourcePositionVariancex", 0), number(plist, "sourcePositionVariancey", 0));
    c.life = std::max(number(plist, "particleLifespan", 1), 0.f);
    c.lifeVariance = number(plist, "particleLifespanVariance", 0);
    c.angle = number(plist, "angle", 90);
    c.angleVariance = number(plist, "angleVariance", 0);
    c.startSize = number(plist, "startParticleSize", 16);
    c.startSizeVariance = number(plist, "startParticleSizeVariance", 0);
    // The emitter treats any negative value, not just -1, as "keep the start size".
    c.endSize = number(plist, "finishParticleSize", -1);
    c.endSizeVariance = number(plist, "finishParticleSizeVariance", 0);
    c.startColor = color(plist, "startColor", c.startColor);
    c.startColorVariance = color(plist, "startColorVariance", c.startColorVariance);
    c.endColor = color(plist, "finishColor", c.endColor);
    c.endColorVariance = color(plist, "finishColorVariance", c.endColorVariance);
    c.startSpin = number(plist, "rotationStart", 0);
    c.startSpinVariance = number(plist, "rotationStartVariance", 0);
    c.endSpin = number(plist, "rotationEnd", 0);
    c.endSpinVariance = number(plist, "rotationEndVariance", 0);
    c.gravity = Vec2(number(plist, "gravityx", 0), number(plist, "gravityy", 0));
    c.speed = number(plist, "speed", 0);
    c.speedVariance = number(plist, "speedVariance", 0);
    c.radialAccel = number(plist, "radialAcceleration", 0);
    c.radialAccelVariance = number(plist, "radialAccelVariance", 0);
    c.tangentialAccel = number(plist, "tangentialAcceleration", 0);
    c.tangentialAccelVariance = number(plist, "tangentialAccelVariance", 0);
    c.rotationIsDir = plist["rotationIsDir"].asBool();
    // maxRadius is where a particle starts and minRadius where it ends, whichever of the two is
    // larger.
    c.startRadius = number(plist, "maxRadius", 0);
    c.startRadiusVariance = number(plist, "maxRadiusVariance", 0);
    c.endRadius = number(plist, "minRadius", 0);
    c.endRadiusVariance = number(plist, "minRadiusVariance", 0);
    c.rotatePerSecond = number(plist, "rotatePerSecond", 0);
    c.rotatePerSecondVariance = number(plist, "rotatePerSecondVariance", 0);
    c.blend = blendFor(plist.has("blendFuncSource") ? plist["blendFuncSource"].asInt() : int(BlendFunc::ONE),
                       plist.has("blendFuncDestination") ? plist["blendFuncDestination"].asInt()
                                                         : int(BlendFunc::ONE_MINUS_SRC_ALPHA));
    // The file may give its own rate; otherwise the emitter keeps the pool full.
    float lifeForRate = c.life > 0 ? c.life : 1;
    // The default replaces particles as fast as they expire: 200 particles living 4 seconds give
    // 50 per second. A life of 0 counts as 1 second, which avoids a division by zero.
    c.emissionRate = number(plist, "emissionRate", float(c.maxParticles) / lifeForRate);
    // The finite test is needed beside the sign test, since NaN compares false with 0 and would
    // slip through. A rate of 0 is accepted and emits nothing.
    if (!std::isfinite(c.emissionRate) || c.emissionRate < 0) {
        error = "key 'emissionRate' should be a number of particles per second";
        return false;
    }
    std::string texture = plist["textureFileName"].asString();
    if (!texture.empty()) {
        // The directory brings its own slash: "fx/" and "spark.png" are tried as "fx/spark.png",
        // and if that does not exist the bare name is kept.
        std::string beside = fileDirectory + texture;
        c.textureFileName = FileUtils::getInstance()->isFileExist(beside) ? beside : texture;
    }
    // The only write to out, so a failed call leaves the caller's config as it was.
    out = c;
    return true;
}

}  // namespace ze
