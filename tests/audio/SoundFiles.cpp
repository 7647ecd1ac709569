/*
 * Builds WAV files byte by byte and gives tests a temporary folder to which the engine's file
 * look-up and log are redirected. The folder's constructor saves the global look-up settings and
 * its destructor restores them, so folders that overlap must be destroyed in reverse order of
 * creation.
 */
#include "SoundFiles.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze::test {

namespace {

// Low byte first, as WAV requires: 0x1234 becomes 34 12. Bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t value)
{
    put16(out, value & 0xffff);
    put16(out, value >> 16);
}

void putTag(std::vector<uint8_t>& out, const char* tag)
{
    // Copies exactly four characters without the terminator, so a shorter tag would be read past
    // its end.
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

bool writeSquareWav(const std::string& path, double seconds, int16_t peak)
{
    constexpr uint32_t rate = 44100;
    constexpr int halfPeriod = 50;
    const auto frames = static_cast<uint32_t>(seconds * rate);
    std::vector<uint8_t> out;
    putTag(out, "RIFF");
    // The RIFF size covers what follows this field: 36 bytes of headers plus two per sample. For
    // 0.1 seconds that is 4410 samples and 36 + 8820 = 8856.
    put32(out, 36 + frames * 2);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, rate);
    put32(out, rate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, frames * 2);
    // The sign flips every 50 samples, which makes a 441 Hz tone that touches both extremes.
    for (uint32_t i = 0; i < frames; ++i)
        put16(out, static_cast<uint16_t>((i / halfPeriod) % 2 ? -peak : peak));
    return writeBytes(path, out);
}

bool writeBytes(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

SoundFolder::SoundFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "ze_audio_XXXXXX").string();
    // mkdtemp() replaces the X characters inside pattern itself, so pattern then holds the real
    // folder name.
    m_path = mkdtemp(pattern.data()) ? pattern : std::string();
    FileUtils* files = FileUtils::getInstance();
    m_oldRoot = files->getResourceRoot();
    m_oldSearchPaths = files->getSearchPaths();
    files->setResourceRoot(m_path);
    files->setSearchPaths({});
    Log::setFile(file("log.txt"));
}

SoundFolder::~SoundFolder()
{
    // The engine and the log let go of the folder before its files are deleted.
    AudioEngine::destroyInstance();
    Log::closeFile();
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(m_oldRoot);
    files->setSearchPaths(m_oldSearchPaths);
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

std::string SoundFolder::logText() const
{
    std::ifstream in(file("log.txt"));
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace ze::test
