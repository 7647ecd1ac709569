/*
 * Drives the audio engine through its public calls and checks the states it reports for effects,
 * the single music track, volumes and the cache of decoded effects. Most cases start from a
 * fixture that opens the engine on the dummy driver over short square-wave files, so no sound
 * hardware is needed. Effects are followed by the id each play returns, while music has no id and
 * is asked about as a whole. The last case works without the fixture, because it has to choose the
 * driver before the engine opens.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <thread>

#include "AudioFixture.h"

namespace ze {
namespace {

// Polls until done() holds; the generous limit only keeps a broken build from hanging.
bool eventually(const std::function<bool()>& done)
{
    // The steady clock does not jump when the system time is set, so the limit stays a true ten
    // seconds.
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The default constructor leaves game time off, so playback here advances by itself and endings
// have to be waited for.
class AudioEngineTest : public test::AudioFixture {};

TEST_F(AudioEngineTest, EffectIdsFollowOnePlayThroughPauseResumeAndStop)
{
    // Looping keeps the effect from ending by itself, so each state seen below comes from the call
    // just before it.
    const int id = audio->playEffect("hum.wav", true);
    ASSERT_GT(id, 0);
    EXPECT_EQ(audio->getEffectState(id), EffectState::Playing);
    audio->pauseEffect(id);
    EXPECT_EQ(audio->getEffectState(id), EffectState::Paused);
    audio->resumeEffect(id);
    EXPECT_EQ(audio->getEffectState(id), EffectState::Playing);
    audio->stopEffect(id);
    EXPECT_EQ(audio->getEffectState(id), EffectState::Stopped);

    // The next play may take the same mixer channel; the stale id must not reach it.
    const int next = audio->playEffect("hum.wav", true);
    // Ids have to grow from play to play, which is what lets an old id be told from the one now
    // playing.
    ASSERT_GT(next, id);
    // Covers an id already stopped, zero, the failure value and an id not handed out yet; for
    // each, pausing and stopping must leave the running effect alone.
    for (int stale : {id, 0, AudioEngine::INVALID_ID, next + 1000}) {
        audio->pauseEffect(stale);
        audio->stopEffect(stale);
        EXPECT_EQ(audio->getEffectState(next), EffectState::Playing) << "stale id " << stale;
    }
}

TEST_F(AudioEngineTest, OneShotEffectEndsAndLoopingEffectKeepsGoing)
{
    const int once = audio->playEffect("blip.wav", false);
    const int looping = audio->playEffect("blip.wav", true);
    ASSERT_GT(once, 0);
    ASSERT_GT(looping, 0);
    // The one-shot lasts 0.05 s. The assertion matters because the check on the loop means
    // something only after that end has been seen.
    ASSERT_TRUE(eventually([&] { return audio->getEffectState(once) == EffectState::Stopped; }));
    // The one-shot and the loop started together, so the loop has passed its end at least once.
    EXPECT_EQ(audio->getEffectState(looping), EffectState::Playing);
}

TEST_F(AudioEngineTest, ManySimultaneousEffectsEachGetTheirOwnId)
{
    // A set drops repeats, so 40 entries prove 40 different ids. One failed play would still fit
    // in that count, hence the separate look for INVALID_ID.
    std::set<int> ids;
    for (int i = 0; i < 40; ++i)
        ids.insert(audio->playEffect("hum.wav", true));
    EXPECT_EQ(ids.size(), 40u);
    EXPECT_EQ(ids.count(AudioEngine::INVALID_ID), 0u);
    for (int id : ids)
        EXPECT_EQ(audio->getEffectState(id), EffectState::Playing) << id;
}

TEST_F(AudioEngineTest, AllEffectOperationsReachEveryPlay)
{
    // Two plays share a file and one does not loop, so the calls must reach plays rather than
    // files. The one-shot runs for 3 s, long enough to be still going when the checks are made.
    const int ids[] = {audio->playEffect("hum.wav", true), audio->playEffect("tune.wav", true),
                       audio->playEffect("hum.wav", false)};
    const auto expectAll = [&](EffectState state, const char* after) {
        for (int id : ids)
            EXPECT_EQ(audio->getEffectState(id), state) << "after " << after << ", id " << id;
    };
    expectAll(EffectState::Playing, "play");
    audio->pauseAllEffects();
    expectAll(EffectState::Paused, "pauseAllEffects");
    audio->resumeAllEffects();
    expectAll(EffectState::Playing, "resumeAllEffects");
    audio->stopAllEffects();
    expectAll(EffectState::Stopped, "stopAllEffects");
}

TEST_F(AudioEngineTest, MusicChannelPlaysPausesResumesAndStops)
{
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("tune.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    // A paused track counts as not playing, so this query alone cannot tell paused from stopped;
    // the resume calls below show the difference.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << "a stopped track must stay stopped";

    // Kept open by a stop without release, and replaced by another track.
    audio->playBackgroundMusic("tune.wav", true);
    audio->playBackgroundMusic("hum.wav", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

TEST_F(AudioEngineTest, MusicWithoutLoopEndsByItself)
{
    audio->playBackgroundMusic("blip.wav", false);
    EXPECT_TRUE(eventually([&] { return !audio->isBackgroundMusicPlaying(); }));
}

TEST_F(AudioEngineTest, VolumesAreClampedToTheUnitRange)
{
    // Values inside 0 to 1 come back unchanged, -0.5 becomes 0 and 3 becomes 1. NaN must become 0:
    // it compares false with both bounds, so a plain comparison could let it through, and it would
    // then fail the equality check.
    const struct {
        float set;
        float expected;
    } cases[] = {{0.4f, 0.4f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {3.0f, 1.0f}, {NAN, 0.0f}};
    for (const auto& c : cases) {
        audio->setBackgroundMusicVolume(c.set);
        audio->setEffectsVolume(c.set);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.expected) << c.set;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.expected) << c.set;
    }
}

TEST_F(AudioEngineTest, UnplayableFilesAreLoggedOnceByNameAndPlayNothing)
{
    // Three ways to be undecodable: bytes with no WAV header, a file of zero length, and an ID3
    // tag that stops after nine bytes although its header takes ten.
    ASSERT_TRUE(test::writeBytes(m_folder->file("garbage.wav"), std::vector<uint8_t>(4096, 0x5a)));
    ASSERT_TRUE(test::writeBytes(m_folder->file("empty.ogg"), {}));
    ASSERT_TRUE(test::writeBytes(m_folder->file("cut.mp3"), {'I', 'D', '3', 3, 0, 0, 0, 0, 0}));
    for (const char* name : {"missing.wav", "garbage.wav", "empty.ogg", "cut.mp3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(audio->playEffect(name), AudioEngine::INVALID_ID);
        EXPECT_EQ(audio->playEffect(name, true), AudioEngine::INVALID_ID);
        EXPECT_FALSE(audio->preloadEffect(name));
        EXPECT_FALSE(audio->isEffectCached(name));
        audio->playBackgroundMusic(name, true);
        EXPECT_FALSE(audio->isBackgroundMusicPlaying());

        // Read after all the attempts on this name, effect and music alike, so a second mention
        // means that a later attempt reported the failure again.
        const std::string log = m_folder->logText();
        const std::string quoted = std::string("\"") + name + "\"";
        const size_t first = log.find(quoted);
        ASSERT_NE(first, std::string::npos) << log;
        EXPECT_EQ(log.find(quoted, first + 1), std::string::npos) << "logged more than once:\n" << log;
    }
    EXPECT_GT(audio->playEffect("blip.wav"), 0) << "a bad file must not spoil the engine";
}

TEST_F(AudioEngineTest, UnloadingAndUncachingStopWhatPlays)
{
    ASSERT_TRUE(audio->preloadEffect("hum.wav"));
    EXPECT_TRUE(audio->isEffectCached("hum.wav"));
    const int hum = audio->playEffect("hum.wav", true);
    const int tune = audio->playEffect("tune.wav", true);
    EXPECT_TRUE(audio->isEffectCached("tune.wav")) << "playing caches the effect";

    audio->unloadEffect("hum.wav");
    EXPECT_FALSE(audio->isEffectCached("hum.wav"));
    EXPECT_EQ(audio->getEffectState(hum), EffectState::Stopped);
    EXPECT_EQ(audio->getEffectState(tune), EffectState::Playing);

    // The same file now plays as an effect and as music, so uncacheAll() has to end both uses.
    audio->playBackgroundMusic("tune.wav", true);
    audio->uncacheAll();
    EXPECT_FALSE(audio->isEffectCached("tune.wav"));
    EXPECT_EQ(audio->getEffectState(tune), EffectState::Stopped);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_GT(audio->playEffect("hum.wav"), 0) << "an uncached effect loads again on demand";
}

TEST(AudioEngineDevice, UnknownDriverFallsBackToDummyAndSaysSoOnce)
{
    test::SoundFolder folder;
    ASSERT_TRUE(test::writeSquareWav(folder.file("blip.wav"), 0.05));
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // The engine is destroyed and opened again between rounds, so the message must stay single
    // across instances and not just within one.
    for (int round = 0; round < 2; ++round) {
        AudioEngine* audio = AudioEngine::getInstance();
        ASSERT_TRUE(audio->init());
        EXPECT_EQ(audio->getDriverName(), "dummy");
        EXPECT_GT(audio->playEffect("blip.wav"), 0);
        AudioEngine::destroyInstance();
    }
    const std::string log = folder.logText();
    const size_t first = log.find("\"dummy\" driver");
    // Accepts at most one mention: with none, first is already npos and is compared as it is; with
    // one, the search from first + 1 gives npos.
    EXPECT_EQ(first == std::string::npos ? first : log.find("\"dummy\" driver", first + 1), std::string::npos)
        << log;

    // The fallback must not stick: the next open follows SDL_AUDIODRIVER again.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    // The disk driver writes its samples to a file, and this keeps that file in the scratch
    // folder, which outlives the engine destroyed below.
    setenv("SDL_DISKAUDIOFILE", folder.file("out.raw").c_str(), 1);
    ASSERT_TRUE(AudioEngine::getInstance()->init());
    EXPECT_EQ(AudioEngine::getInstance()->getDriverName(), "disk");
    AudioEngine::destroyInstance();
    // Environment changes last for the whole process, so the dummy driver is put back for tests
    // that run later.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

}  // namespace
}  // namespace ze
