#pragma once

#include <string>
#include <vector>

#include "Animation.h"

namespace assetgen {

// Writes an animation as the engine's ".ExportJson" (the armature format of res/README.md):
// rest poses and keyframes name only the values that differ from the bone's rest pose.
class AnimationWriter {
public:
    static std::string toJson(const Animation& anim, const std::vector<std::string>& sheets);
    static bool write(const Animation& anim, const std::vector<std::string>& sheets, const std::string& outDir);
};

}  // namespace assetgen
