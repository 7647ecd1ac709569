/*
 * Finds bones and movements by name with a linear scan, returning the index of the first match, or
 * -1 when none matches.
 */
#include "engine/armature/ArmatureData.h"

namespace ze {

int ArmatureData::boneIndex(const std::string& boneName) const
{
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == boneName)
            return int(i);
    return -1;
}

int ArmatureData::movementIndex(const std::string& movementName) const
{
    for (size_t i = 0; i < movements.size(); ++i)
        if (movements[i].name == movementName)
            return int(i);
    return -1;
}

}  // namespace ze
