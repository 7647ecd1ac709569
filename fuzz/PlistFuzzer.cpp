// Property lists from arbitrary XML: a list is parsed or refused with a message, and a parsed
// one is read the two ways the game reads plists, as a sprite sheet (each frame then drawn by a
// sprite) and as a particle description (the emitter then run for a while), without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/PlistReader.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

void drawFrames(const ze::PlistValue& sheet)
{
    auto* texture = new ze::Texture2D();
    texture->autorelease();
    texture->initWithSize(256, 128);
    ze::SpriteFrameCache* cache = ze::SpriteFrameCache::getInstance();
    if (!cache->addSpriteFramesWithDictionary(sheet, texture, "fuzz.plist"))
        return;
    ze::Renderer renderer(false);
    renderer.beginFrame(ze::Size(540, 960), ze::Rect(0, 0, 540, 960), ze::Size(540, 960));
    for (const auto& [name, description] : sheet["frames"].asDict()) {
        ze::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame)
            continue;
        ze::Sprite* sprite = ze::Sprite::createWithSpriteFrame(frame);
        FUZZ_CHECK(sprite, "a frame of the sheet makes a sprite");
        sprite->visit(&renderer, ze::AffineTransform::identity());
    }
    renderer.endFrame();
}

void runEmitter(const ze::PlistValue& description)
{
    ze::ParticleConfig config;
    std::string error;
    if (!ze::ParticleConfig::fromPlist(description, "", config, error)) {
        FUZZ_CHECK(!error.empty(), "a refused particle description says why");
        return;
    }
    ze::ParticleSystem* system = ze::ParticleSystem::createWithConfig(config);
    if (!system)
        return;
    ze::Renderer renderer(false);
    renderer.beginFrame(ze::Size(540, 960), ze::Rect(0, 0, 540, 960), ze::Size(540, 960));
    for (int frame = 0; frame < 30; ++frame) {
        system->update(1 / 30.f);
        system->visit(&renderer, ze::AffineTransform::identity());
    }
    renderer.endFrame();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ze::PlistValue value;
    std::string error;
    if (!ze::PlistReader::parse(text, value, error)) {
        FUZZ_CHECK(!error.empty(), "a refused list says why");
        return 0;
    }
    {
        ze::AutoreleasePool pool;
        drawFrames(value);
        runEmitter(value);
    }
    ze::SpriteFrameCache::destroyInstance();
    return 0;
}
