#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Interleaved float samples in [-1, 1].
struct AudioBuffer {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples;
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// Writes a buffer as 16-bit PCM WAV, Ogg Vorbis or MP3 (with the encoder-delay tag so that
// players can loop it without a gap), chosen by the file's extension. Same input, same bytes.
class AudioEncoder {
public:
    static bool write(const std::string& path, const AudioBuffer& audio);

private:
    static bool writeWav(const std::string& path, const AudioBuffer& audio);
    static bool writeOgg(const std::string& path, const AudioBuffer& audio);
    static bool writeMp3(const std::string& path, const AudioBuffer& audio);
    static bool save(const std::string& path, const std::vector<unsigned char>& bytes);
};

}  // namespace assetgen
