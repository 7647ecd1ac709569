#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "SoundFiles.h"
#include "engine/audio/AudioEngine.h"

namespace ze::test {

// The engine open on the dummy driver over a scratch folder of square waves: blip.wav (0.05 s),
// hum.wav and tune.wav (3 s each). On game time (as headless runs use it) the clock starts at 10 s.
class AudioFixture : public ::testing::Test {
protected:
    explicit AudioFixture(bool gameTime = false) : m_gameTime(gameTime) {}

    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_folder = std::make_unique<SoundFolder>();
        ASSERT_TRUE(writeSquareWav(m_folder->file("blip.wav"), 0.05));
        ASSERT_TRUE(writeSquareWav(m_folder->file("hum.wav"), 3.0));
        ASSERT_TRUE(writeSquareWav(m_folder->file("tune.wav"), 3.0));
        audio = AudioEngine::getInstance();
        if (m_gameTime) {
            audio->useGameTime();
            audio->setGameTime(10);
        }
        ASSERT_TRUE(audio->init());
    }
    void TearDown() override { m_folder.reset(); }

    std::unique_ptr<SoundFolder> m_folder;
    AudioEngine* audio = nullptr;

private:
    bool m_gameTime;
};

}  // namespace ze::test
