#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/armature/ArmatureData.h"

namespace ze {

// What one animation export file holds: its armatures and the sprite sheets and pictures
// their displays draw from.
struct ArmatureFileData {
    std::vector<std::shared_ptr<const ArmatureData>> armatures;
    std::vector<std::string> sheets;
    std::vector<std::string> images;
};

// Parses the JSON of an export file (format in res/README.md, "Animations"). On any problem:
// false and error names it, with the armature, bone or movement it concerns.
class ArmatureFileReader {
public:
    static bool parse(const std::string& text, const std::string& fileName, ArmatureFileData& out, std::string& error);
    // Resolves and reads fileName; false (with a log line naming the file and the problem).
    static bool readFile(const std::string& fileName, ArmatureFileData& out);
    // The easing a keyframe names; false for an unknown name.
    static bool easeByName(const std::string& name, EaseFunction& out);
};

}  // namespace ze
