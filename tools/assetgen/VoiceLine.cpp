/*
 * Speaks a line by running espeak-ng into a temporary WAV file, reading that back and converting
 * it to the caller's sample rate. Results are kept in a cache that threads share under a mutex. If
 * the program cannot be run or yields no samples, a short tone is returned instead.
 */
#include "VoiceLine.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <tuple>

extern char** environ;

namespace assetgen {

namespace {

// Mono 16-bit PCM from a WAV file's "data" chunk, and its rate.
bool readWav(const std::string& path, std::vector<float>& out, int& rate) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    if (b.size() < 44 || std::string(b.begin(), b.begin() + 4) != "RIFF") return false;
    auto u32 = [&](size_t p) { return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24; };
    int channels = 1;
    for (size_t p = 12; p + 8 <= b.size();) {
        std::string id(b.begin() + p, b.begin() + p + 4);
        uint32_t size = u32(p + 4);
        if (id == "fmt " && p + 16 <= b.size()) {
            channels = b[p + 10];
            rate = int(u32(p + 12));
        } else if (id == "data") {
            // A chunk size that runs past the end of the file is cut to the bytes that are there.
            size_t end = std::min<size_t>(b.size(), p + 8 + size);
            for (size_t q = p + 8; q + 1 < end; q += 2 * channels)
                out.push_back(int16_t(b[q] | b[q + 1] << 8) / 32768.0f);
            return rate > 0;
        }
        // RIFF chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        p += 8 + size + (size & 1);
    }
    return false;
}

std::vector<float> resample(const std::vector<float>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    std::vector<float> out(size_t(double(in.size()) * to / from));
    for (size_t i = 0; i < out.size(); ++i) {
        // Linear interpolation: going from 22050 to 44100, output 3 falls at source 1.5, halfway
        // between samples 1 and 2. Past the end the last sample is repeated.
        double src = double(i) * from / to;
        size_t a = size_t(src);
        double f = src - a;
        float x = in[std::min(a, in.size() - 1)], y = in[std::min(a + 1, in.size() - 1)];
        out[i] = float(x + (y - x) * f);
    }
    return out;
}

}  // namespace

std::vector<float> VoiceLine::speak(const std::string& text, const std::string& voice, int pitch, int speed, int rate) {
    // A line is spoken once per run even when a sound's length and its mix both need it.
    static std::mutex mutex;
    // The rate is part of the key because the stored samples are already resampled.
    static std::map<std::tuple<std::string, std::string, int, int, int>, std::vector<float>> cache;
    auto key = std::make_tuple(text, voice, pitch, speed, rate);
    {
        // Held for the lookup only, not while the program runs, so other threads can speak their
        // lines meanwhile.
        std::lock_guard lock(mutex);
        if (auto it = cache.find(key); it != cache.end()) return it->second;
    }
    char tmpl[] = "/tmp/assetgen-voice-XXXXXX";
    int fd = mkstemp(tmpl);
    std::vector<float> samples;
    int srcRate = 0;
    if (fd >= 0) {
        // Only the unique name is needed, as espeak-ng opens the file itself.
        close(fd);
        // Kept in named strings because argv points into them until the program has started.
        std::string p = std::to_string(pitch), s = std::to_string(speed);
        // Arguments go straight to the program: no shell sees the text.
        const char* argv[] = {"espeak-ng", "-v", voice.c_str(), "-p", p.c_str(), "-s", s.c_str(),
                              "-w",        tmpl, "--", text.c_str(), nullptr};
        pid_t pid;
        // Stays -1 when the spawn fails, so the file is read only after a normal exit with code 0.
        int status = -1;
        if (posix_spawnp(&pid, "espeak-ng", nullptr, nullptr, const_cast<char* const*>(argv), environ) == 0)
            waitpid(pid, &status, 0);
        if (status == 0) readWav(tmpl, samples, srcRate);
        std::remove(tmpl);
    }
    if (samples.empty()) {
        static std::once_flag warned;
        std::call_once(warned, [] { std::fprintf(stderr, "assetgen: espeak-ng could not speak; voice lines are sung tones\n"); });
        // The tone is made at the target rate, so resample() returns it unchanged. It is cached
        // like speech, and the same line is not tried again in this run.
        srcRate = rate;
        samples.resize(size_t(0.4 * rate));
        for (size_t i = 0; i < samples.size(); ++i) {
            double t = double(i) / rate;
            samples[i] = float(0.5 * std::sin(2 * M_PI * (300 + 200 * t) * t) * std::sin(M_PI * t / 0.4));
        }
    }
    samples = resample(samples, srcRate, rate);
    std::lock_guard lock(mutex);
    return cache[key] = samples;
}

}  // namespace assetgen
