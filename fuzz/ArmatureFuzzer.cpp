// Animation export files (armature JSON) from arbitrary text: a file is parsed or refused with a
// message, and every armature of a parsed file plays each of its movements for a while, with
// its bones posed on every frame, without a fault.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/armature/ArmatureFileReader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/SpriteFrameCache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    ze::ArmatureFileData file;
    std::string error;
    if (!ze::ArmatureFileReader::parse(text, "fuzz.json", file, error)) {
        FUZZ_CHECK(!error.empty(), "a refused file says why");
        return 0;
    }
    {
        ze::AutoreleasePool pool;
        for (const auto& armatureData : file.armatures) {
            ze::Armature* armature = ze::Armature::create(armatureData);
            FUZZ_CHECK(armature, "a parsed armature can be built");
            for (size_t movement = 0; movement < armatureData->movements.size(); ++movement) {
                armature->getAnimation()->playWithIndex(static_cast<int>(movement));
                // A third of a second at a frame rate the file may have set oddly, then one long step.
                for (int frame = 0; frame < 20; ++frame)
                    armature->update(1 / 60.f);
                armature->update(5.f);
            }
        }
    }
    ze::ArmatureDataManager::destroyInstance();
    ze::SpriteFrameCache::destroyInstance();
    return 0;
}
