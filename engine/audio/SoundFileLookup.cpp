/*
 * Turns a sound's name into its full path through FileUtils, logging a missing name only on its
 * first report.
 */
#include "engine/audio/SoundFileLookup.h"

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

std::string SoundFileLookup::resolve(const std::string& name)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty() && firstReport(name))
        log("AudioEngine: sound file \"%s\" not found", name.c_str());
    return path;
}

}  // namespace ze
