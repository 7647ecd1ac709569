/*
 * Plays a square wave of known peak through the audio engine, lets SDL's disk driver write the mix
 * to a raw file, and compares the loudest sample on each side with the expected share of the input
 * peak. A case runs the wave either as background music or as an effect and waits for it to end.
 * The engine is then torn down before the file is read back.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "SoundFiles.h"
#include "engine/files/FileUtils.h"

namespace ze {
namespace {

constexpr int16_t kPeak = 12000;

struct Peaks {
    int left = 0;
    int right = 0;
};

// The disk driver writes the mixed 16-bit stereo output as raw frames.
Peaks peaksOf(const std::vector<uint8_t>& raw)
{
    Peaks peaks;
    // A frame is four bytes, left sample then right. The bound drops a partial frame at the end,
    // and an empty buffer leaves both peaks at 0.
    for (size_t i = 0; i + 4 <= raw.size(); i += 4) {
        int16_t left, right;
        std::memcpy(&left, &raw[i], 2);
        std::memcpy(&right, &raw[i + 2], 2);
        // Widening to int first lets abs() represent the magnitude of -32768.
        peaks.left = std::max(peaks.left, std::abs(int{left}));
        peaks.right = std::max(peaks.right, std::abs(int{right}));
    }
    return peaks;
}

struct MixCase {
    const char* name;
    bool music;
    float volume;
    float pan;
    // Pan and gain reach only playEffect(); the music branch ignores both.
    float gain;
    float leftShare;   // expected peak per side as a share of the file's peak
    float rightShare;
};

class DiskDriverTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(DiskDriverTest, MixedOutputCarriesTheSoundAtItsVolumeAndPan)
{
    const MixCase& c = GetParam();
    test::SoundFolder folder;
    ASSERT_TRUE(test::writeSquareWav(folder.file("tone.wav"), 0.1, kPeak));
    const std::string output = folder.file("mixed.raw");
    // SDL picks its driver and output file when audio is opened, so both variables must be set
    // before init().
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);

    AudioEngine* audio = AudioEngine::getInstance();
    const bool opened = audio->init();
    const std::string driver = audio->getDriverName();
    // The dummy driver is selected again ahead of the assertions, so a failing one cannot leave
    // later tests on the disk driver.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(opened);
    ASSERT_EQ(driver, "disk");

    // One deadline bounds the wait, so a sound that never reports its end cannot hang the run.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    const auto waitWhile = [&](auto busy) {
        while (busy() && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    };
    if (c.music) {
        audio->setBackgroundMusicVolume(c.volume);
        audio->playBackgroundMusic("tone.wav", false);
        waitWhile([&] { return audio->isBackgroundMusicPlaying(); });
    } else {
        audio->setEffectsVolume(c.volume);
        const int id = audio->playEffect("tone.wav", false, c.pan, c.gain);
        ASSERT_GT(id, 0);
        waitWhile([&] { return audio->getEffectState(id) != EffectState::Stopped; });
    }
    AudioEngine::destroyInstance();

    std::vector<uint8_t> raw;
    ASSERT_TRUE(FileUtils::readFile(output, raw));
    const Peaks peaks = peaksOf(raw);
    // The tolerance is 2% of 12000, or 240: a share of 0.25 expects 3000 and accepts 2760 to 3240.
    EXPECT_NEAR(peaks.left, c.leftShare * kPeak, kPeak * 0.02) << c.name;
    EXPECT_NEAR(peaks.right, c.rightShare * kPeak, kPeak * 0.02) << c.name;
}

// Panning lowers only the far side: at 0.5 the right stays at 12000 while the left drops to 6000.
INSTANTIATE_TEST_SUITE_P(Mixing, DiskDriverTest,
                         ::testing::Values(MixCase{"effect", false, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
                                           MixCase{"quiet_effect", false, 0.25f, 0.0f, 1.0f, 0.25f, 0.25f},
                                           MixCase{"effect_gain", false, 1.0f, 0.0f, 0.5f, 0.5f, 0.5f},
                                           MixCase{"panned_left", false, 1.0f, -1.0f, 1.0f, 1.0f, 0.0f},
                                           MixCase{"half_pan_right", false, 1.0f, 0.5f, 1.0f, 0.5f, 1.0f},
                                           MixCase{"muted_effect", false, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f},
                                           MixCase{"music", true, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f},
                                           MixCase{"half_music", true, 0.5f, 0.0f, 1.0f, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ze
