// Layout files (.csb: our JSON node trees) from arbitrary text: a file is built or refused with
// a message, and a built tree runs a few frames on a stage of its own (laid out, updated, drawn
// by the headless renderer) without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/LayoutFileNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    {
        ze::AutoreleasePool pool;
        ze::ui::LayoutFileNode* root = ze::ui::CSLoader::createLayoutFromText(text, "fuzz.csb");
        if (root) {
            ze::Scene* scene = ze::Scene::create();
            scene->addChild(root);
            ze::Director* director = ze::Director::getInstance();
            director->runWithScene(scene);
            for (int frame = 0; frame < 3; ++frame)
                director->mainLoop(1 / 60.f);
        }
    }
    // Every input starts from a fresh stage and empty caches, so that a fault shows on the input that made it.
    ze::Director::destroyInstance();
    ze::SpriteFrameCache::destroyInstance();
    ze::ArmatureDataManager::destroyInstance();
    return 0;
}
