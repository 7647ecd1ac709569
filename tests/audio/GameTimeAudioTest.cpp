#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "AudioFixture.h"

namespace ze {
namespace {

// The engine on game time, as a headless run drives it: the device (the dummy driver, which
// plays in real time) never decides what is playing.
class GameTimeAudioTest : public test::AudioFixture {
protected:
    GameTimeAudioTest() : AudioFixture(true) {}
};

TEST_F(GameTimeAudioTest, AnEffectHoldsItsChannelForItsLengthInGameTime)
{
    const int once = audio->playEffect("blip.wav", false);
    const int looping = audio->playEffect("blip.wav", true);
    ASSERT_GT(once, 0);
    // Far past its end in real time, but no game time has gone by.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(audio->getEffectState(once), EffectState::Playing);
    audio->setGameTime(10.049);
    EXPECT_EQ(audio->getEffectState(once), EffectState::Playing);
    audio->setGameTime(10.051);
    EXPECT_EQ(audio->getEffectState(once), EffectState::Stopped);
    audio->setGameTime(500);
    EXPECT_EQ(audio->getEffectState(looping), EffectState::Playing);
    audio->stopEffect(looping);
    EXPECT_EQ(audio->getEffectState(looping), EffectState::Stopped);
}

TEST_F(GameTimeAudioTest, PausedTimeDoesNotCountTowardsTheEnd)
{
    const struct {
        const char* how;
        void (*pause)(AudioEngine&, int);
        void (*resume)(AudioEngine&, int);
    } cases[] = {
        {"one effect", [](AudioEngine& a, int id) { a.pauseEffect(id); }, [](AudioEngine& a, int id) { a.resumeEffect(id); }},
        {"every effect", [](AudioEngine& a, int) { a.pauseAllEffects(); }, [](AudioEngine& a, int) { a.resumeAllEffects(); }},
    };
    double now = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        audio->setGameTime(now);
        const int id = audio->playEffect("blip.wav", false);
        audio->setGameTime(now + 0.02);
        c.pause(*audio, id);
        c.pause(*audio, id);  // a second pause must not restart the count
        audio->setGameTime(now + 5);
        EXPECT_EQ(audio->getEffectState(id), EffectState::Paused);
        c.resume(*audio, id);
        audio->setGameTime(now + 5.029);
        EXPECT_EQ(audio->getEffectState(id), EffectState::Playing);
        audio->setGameTime(now + 5.031);
        EXPECT_EQ(audio->getEffectState(id), EffectState::Stopped);
        now += 10;
    }
}

// A run faster than real time once found every channel busy at moments that differed from run
// to run: in game time the same plays always fill the same channels and free them together.
TEST_F(GameTimeAudioTest, EveryChannelBusyAtTheSameGameTimeOnEveryRun)
{
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        audio->setGameTime(100.0 * round);
        int played = 0;
        while (played < 200 && audio->playEffect("hum.wav", false) > 0)
            ++played;
        EXPECT_EQ(played, 128);
        EXPECT_NE(m_folder->logText().find("all 128 channels busy, \"hum.wav\" not played"), std::string::npos);
        audio->setGameTime(100.0 * round + 2.9);
        EXPECT_EQ(audio->playEffect("hum.wav", false), AudioEngine::INVALID_ID);
        audio->setGameTime(100.0 * round + 3.01);
        EXPECT_GT(audio->playEffect("hum.wav", false), 0) << "the first plays have ended";
        audio->stopAllEffects();
    }
}

TEST_F(GameTimeAudioTest, MusicEndsPausesAndLoopsInGameTime)
{
    audio->playBackgroundMusic("hum.wav", false);
    audio->setGameTime(11);
    audio->pauseBackgroundMusic();
    audio->setGameTime(60);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    audio->setGameTime(61.9);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying()) << "one second was played before the pause";
    audio->setGameTime(62.1);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "an ended track stays ended";

    audio->playBackgroundMusic("hum.wav", true);
    audio->setGameTime(1000);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(GameTimeAudioTest, UnloadingAnEffectStopsItsPlays)
{
    const int hum = audio->playEffect("hum.wav", true);
    const int blip = audio->playEffect("blip.wav", true);
    audio->unloadEffect("hum.wav");
    EXPECT_EQ(audio->getEffectState(hum), EffectState::Stopped);
    EXPECT_EQ(audio->getEffectState(blip), EffectState::Playing);
    audio->uncacheAll();
    EXPECT_EQ(audio->getEffectState(blip), EffectState::Stopped);
}

}  // namespace
}  // namespace ze
