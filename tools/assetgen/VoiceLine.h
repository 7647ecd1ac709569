#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Speaks a line with espeak-ng into mono samples at the given rate. When espeak-ng cannot run,
// says so once and returns a short sung "la" in its place so the sound still exists.
class VoiceLine {
public:
    static std::vector<float> speak(const std::string& text, const std::string& voice, int pitch, int speed, int rate);
};

}  // namespace assetgen
