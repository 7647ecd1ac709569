/*
 * Checks how SoundManager turns the profile's music and sound switches, its volumes and a "kind"
 * number into calls on the audio engine. Tests change the profile, call the manager, then read the
 * result from the manager or straight from the engine. Profile, manager and engine are shared by
 * the whole process, so the fixture saves the profile's sound settings, builds a new manager for
 * each test and undoes both afterwards.
 */
#include "Data/SoundManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "SoundFiles.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"

namespace {

using ze::AudioEngine;
using ze::EffectState;

AllUserData* profile()
{
    return PublicApi::GetInstance()->getUserData();
}

// A fresh manager over a folder that holds the sounds the cases play, on the dummy driver, with
// the profile's sound settings put back afterwards.
class SoundManagerTest : public ::testing::Test {
protected:
    // The order matters: the driver and the folder must be in place before GetInstance() builds
    // the manager, because building it starts preloading effects through the engine's file
    // look-up. The profile is saved before it is overwritten.
    void SetUp() override
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        m_folder = std::make_unique<ze::test::SoundFolder>();
        // All files hold WAV data whatever their extension. Two seconds is long enough for a sound
        // to be still playing when its state is checked.
        for (const char* name : {"fruit_bg.mp3", "fruit_theme.mp3", "fruit_hint.wav", "fruit_last10s.mp3",
                                 "fruit_new_nv0.ogg", "fruit_new_nv4.ogg"})
            ASSERT_TRUE(ze::test::writeSquareWav(m_folder->file(name), 2.0));
        AllUserData* user = profile();
        m_saved = {user->getIsMusic(), user->getIsSound(), user->getMusicValue(), user->getSoundValue()};
        setProfile(true, true, 100, 100);
        sound = SoundManager::GetInstance();
        audio = AudioEngine::getInstance();
    }
    void TearDown() override
    {
        // Clearing the pointer after the delete makes the next GetInstance() build a new manager
        // instead of returning a dangling one.
        delete SoundManager::m_pInstance;
        SoundManager::m_pInstance = nullptr;
        setProfile(m_saved.music, m_saved.sound, m_saved.musicValue, m_saved.soundValue);
        // Goes last, since its destructor also destroys the audio engine and restores the old
        // look-up paths.
        m_folder.reset();
    }

    // Volumes are percentages here, whereas the engine takes fractions: 80 in the profile is 0.8
    // in the engine.
    static void setProfile(bool music, bool sound, float musicValue, float soundValue)
    {
        AllUserData* user = profile();
        user->setIsMusic(music);
        user->setIsSound(sound);
        user->setMusicValue(musicValue);
        user->setSoundValue(soundValue);
    }

    // Both are borrowed: TearDown deletes the manager, and the folder's destructor destroys the
    // engine.
    SoundManager* sound = nullptr;
    AudioEngine* audio = nullptr;

private:
    struct {
        bool music, sound;
        float musicValue, soundValue;
    } m_saved{};
    std::unique_ptr<ze::test::SoundFolder> m_folder;
};

TEST_F(SoundManagerTest, FirstUsePreloadsTheCatalogue)
{
    EXPECT_EQ(SoundManager::GetInstance(), sound);
    // The catalogue decodes on the engine's worker; the director's frames take it in.
    ze::Scheduler* frames = ze::Director::getInstance()->getScheduler();
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Sleeping alone would not be enough: decoded effects are taken in only by the scheduler's
    // update, so the loop has to drive frames itself. The deadline stops a stuck decode from
    // hanging the test.
    while (audio->getPendingDecodeCount() > 0 && std::chrono::steady_clock::now() < limit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        frames->update(1.0f / 60);
    }
    const auto& waves = sound->getPreloadedWaves();
    // Names are recorded even when no such file exists: SetUp writes fruit_new_nv0.ogg and
    // fruit_new_nv4.ogg, but not the three between them.
    for (const char* name : {"fruit_new_nv0.ogg", "fruit_new_nv1.ogg", "fruit_new_nv2.ogg", "fruit_new_nv3.ogg",
                             "fruit_new_nv4.ogg", "ui_star01.mp3", "ui_star03.mp3", "fruit_gril_cut.wav",
                             "fruit_award.mp3"})
        EXPECT_EQ(waves.count(name), 1u) << name;
    EXPECT_EQ(waves.count("fruit_bg.mp3"), 0u) << "music is not an effect";
    EXPECT_TRUE(audio->isEffectCached("fruit_hint.wav"));
    EXPECT_TRUE(audio->isEffectCached("fruit_new_nv4.ogg"));

    sound->preLoadWave("fruit_hint.wav");
    EXPECT_EQ(sound->getPreloadedWaves().size(), waves.size()) << "each name is recorded once";

    // Unloading must both empty the manager's record and drop the effects from the engine's cache.
    sound->unLoadWaves();
    EXPECT_TRUE(sound->getPreloadedWaves().empty());
    EXPECT_FALSE(audio->isEffectCached("fruit_hint.wav"));
    EXPECT_FALSE(audio->isEffectCached("fruit_new_nv0.ogg"));
}

TEST_F(SoundManagerTest, MusicKindsFollowTheSwitchesAndVolume)
{
    // No case's profile yields 0.3, so finding it afterwards shows that playMusic() left the
    // volume alone.
    constexpr float kUntouched = 0.3f;
    // Kinds 0 and 1 follow the music switch and set the volume, kind 1 at half: a profile value of
    // 80 gives 0.8 and 0.4. Kinds 2 and 3 follow the sound switch and leave the volume as it was.
    // Other numbers play nothing.
    const struct {
        bool music, sound;
        int kind;
        bool plays;
        float volume;
    } cases[] = {
        {true, true, 0, true, 0.8f},        {true, false, 0, true, 0.8f},
        {true, true, 1, true, 0.4f},        {false, true, 0, false, kUntouched},
        {false, true, 1, false, kUntouched}, {false, true, 2, true, kUntouched},
        {true, true, 3, true, kUntouched},  {true, false, 2, false, kUntouched},
        {true, false, 3, false, kUntouched}, {true, true, 4, false, kUntouched},
        {true, true, -1, false, kUntouched},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", sound " << c.sound << ", kind " << c.kind);
        // Without this stop, a track left over from the previous case would make a refused play
        // look like a success.
        sound->stopMusic();
        audio->setBackgroundMusicVolume(kUntouched);
        setProfile(c.music, c.sound, 80, 100);
        sound->playMusic("fruit_bg.mp3", true, c.kind);
        EXPECT_EQ(sound->isPlayerMusic(), c.plays);
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.volume);
    }
}

TEST_F(SoundManagerTest, NewTrackReplacesThePlayingOneAndStopKeepsItReady)
{
    sound->playMusic("fruit_bg.mp3", true, 0);
    sound->playMusic("fruit_theme.mp3", true, 1);
    EXPECT_TRUE(sound->isPlayerMusic());
    // The second track has kind 1, so the profile's 100 becomes 0.5 rather than 1.0.
    EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), 0.5f);
    sound->pauseMusic();
    EXPECT_FALSE(sound->isPlayerMusic());
    sound->stopMusic();
    sound->playMusic("fruit_theme.mp3", true, 1);
    EXPECT_TRUE(sound->isPlayerMusic());
}

TEST_F(SoundManagerTest, ResumeMusicKindsFollowTheSwitches)
{
    // Kind 0 resumes by the music switch, kinds 1 and 2 by the sound switch, and other numbers
    // resume nothing. Kind 1 therefore differs from playMusic(), where it follows the music
    // switch.
    const struct {
        bool music, sound;
        int kind;
        bool resumes;
    } cases[] = {
        {true, false, 0, true},  {false, true, 0, false}, {false, true, 1, true}, {true, false, 1, false},
        {false, true, 2, true},  {true, false, 2, false}, {true, true, 3, false}, {true, true, -2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "music " << c.music << ", sound " << c.sound << ", kind " << c.kind);
        // Both switches are on while the track starts, so that each case's switches affect only
        // the resume.
        setProfile(true, true, 100, 100);
        sound->playMusic("fruit_bg.mp3", true, 0);
        sound->pauseMusic();
        setProfile(c.music, c.sound, 100, 100);
        sound->resumeMusic(c.kind);
        EXPECT_EQ(sound->isPlayerMusic(), c.resumes);
    }
}

TEST_F(SoundManagerTest, WaveKindsSetTheSharedEffectsVolume)
{
    // Kind 1 plays at a third of the profile's volume, so 90 gives 0.3; the other kinds, including
    // the unknown 7, use the full 0.9.
    const struct {
        int kind;
        float volume;
    } cases[] = {{0, 0.9f}, {1, 0.3f}, {2, 0.9f}, {3, 0.9f}, {7, 0.9f}};
    setProfile(true, true, 100, 90);
    // A looping effect stays alive through all the cases, which shows that later plays change the
    // common volume without ending earlier sounds.
    const int earlier = static_cast<int>(sound->playWave("fruit_last10s.mp3", true, 0));
    ASSERT_GT(earlier, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const unsigned id = sound->playWave("fruit_hint.wav", false, c.kind);
        ASSERT_GT(id, 0u);
        EXPECT_EQ(sound->getLastWaveId(), id);
        EXPECT_EQ(audio->getEffectState(static_cast<int>(id)), EffectState::Playing);
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.volume);
    }
    EXPECT_EQ(audio->getEffectState(earlier), EffectState::Playing) << "the looping effect goes on";
}

TEST_F(SoundManagerTest, SoundOffPlaysNothingAndChangesNoVolume)
{
    // Played while sound is still on, to give a nonzero last id that the refused plays must not
    // replace.
    const unsigned before = sound->playWave("fruit_hint.wav", false, 0);
    ASSERT_GT(before, 0u);
    // Differs from the 0.4 that the profile's 40 would give, so any volume change would show.
    audio->setEffectsVolume(0.55f);
    setProfile(true, false, 100, 40);
    for (int kind : {0, 1, 2}) {
        EXPECT_EQ(sound->playWave("fruit_hint.wav", false, kind), 0u) << kind;
        EXPECT_EQ(sound->playWave("fruit_last10s.mp3", true, kind), 0u) << kind;
    }
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 0.55f);
    EXPECT_EQ(sound->getLastWaveId(), before);
}

TEST_F(SoundManagerTest, UnplayableEffectGivesIdZero)
{
    // Callers may keep the returned id without checking it, so 0 has to be accepted by stopWave()
    // as well.
    EXPECT_EQ(sound->playWave("no_such_sound.wav", false, 0), 0u);
    EXPECT_EQ(sound->getLastWaveId(), 0u);
    sound->stopWave(0);  // what the play scene does with the id it kept
}

TEST_F(SoundManagerTest, StopAndResumeOfWavesHonourTheSoundSwitch)
{
    // Both effects loop so that neither can reach Stopped by itself during the test.
    const unsigned loop = sound->playWave("fruit_last10s.mp3", true, 0);
    const unsigned voice = sound->playWave("fruit_new_nv0.ogg", true, 0);
    const int loopId = static_cast<int>(loop), voiceId = static_cast<int>(voice);

    // Pausing through the engine bypasses the manager, so the switch is tested on resuming alone.
    audio->pauseAllEffects();
    setProfile(true, false, 100, 100);
    sound->resumeWave(loop);
    sound->resumeAllWave();
    EXPECT_EQ(audio->getEffectState(loopId), EffectState::Paused) << "sound is off";
    EXPECT_EQ(audio->getEffectState(voiceId), EffectState::Paused) << "sound is off";

    setProfile(true, true, 100, 100);
    // Resuming by id must wake only that effect; the other stays paused until resumeAllWave().
    sound->resumeWave(loop);
    EXPECT_EQ(audio->getEffectState(loopId), EffectState::Playing);
    EXPECT_EQ(audio->getEffectState(voiceId), EffectState::Paused);
    sound->resumeAllWave();
    EXPECT_EQ(audio->getEffectState(voiceId), EffectState::Playing);

    sound->stopWave(loop);
    EXPECT_EQ(audio->getEffectState(loopId), EffectState::Stopped);
    EXPECT_EQ(audio->getEffectState(voiceId), EffectState::Playing);
    sound->stopAllWave();
    EXPECT_EQ(audio->getEffectState(voiceId), EffectState::Stopped);
}

TEST_F(SoundManagerTest, SetVolumeAppliesTheProfileToBothChannels)
{
    // Values are clamped to 0 to 100 before scaling: 250 gives 1.0 and -5 gives 0.0. Both switches
    // are off in every case, so setVolume() must apply volumes regardless of them.
    const struct {
        float musicValue, soundValue;
        float music, effects;
    } cases[] = {{70, 20, 0.7f, 0.2f}, {0, 100, 0.0f, 1.0f}, {250, -5, 1.0f, 0.0f}};
    for (const auto& c : cases) {
        setProfile(false, false, c.musicValue, c.soundValue);
        sound->setVolume();
        EXPECT_FLOAT_EQ(audio->getBackgroundMusicVolume(), c.music) << c.musicValue;
        EXPECT_FLOAT_EQ(audio->getEffectsVolume(), c.effects) << c.soundValue;
    }
}

}  // namespace
