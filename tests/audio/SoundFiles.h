#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ze::test {

// Writes a 16-bit PCM mono WAV at 44100 Hz holding a square wave of the given peak, so that
// what the mixer outputs can be compared with what went in.
bool writeSquareWav(const std::string& path, double seconds, int16_t peak = 12000);
bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A scratch folder with the engine's file look-up pointed at it and the log copied into it;
// everything is put back (and the audio engine torn down) when it goes.
class SoundFolder {
public:
    SoundFolder();
    ~SoundFolder();
    SoundFolder(const SoundFolder&) = delete;
    SoundFolder& operator=(const SoundFolder&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }
    std::string logText() const;

private:
    std::string m_path;
    std::string m_oldRoot;
    std::vector<std::string> m_oldSearchPaths;
};

}  // namespace ze::test
