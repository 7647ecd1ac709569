/*
 * Asks the audio engine to preload the game's music and effects on first use, then plays, stops
 * and resumes them under the player's settings. The on/off switches and volumes are read from the
 * profile at each call, so a changed setting takes effect at the next play or resume. A kind
 * argument selects which switch applies and how loud the sound is. Names of preloaded effects are
 * kept so that unLoadWaves can release them.
 */
#include "Data/SoundManager.h"

#include <chrono>
#include <climits>
#include <cstdio>
#include <iterator>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

SoundManager* SoundManager::m_pInstance = nullptr;

namespace {

const char* const kMusic[] = {"fruit_bg.mp3", "fruit_theme.mp3", "fruit_Over_bgm.mp3"};

// Effects in preload order; the numbered families are expanded where they stand.
const char* const kEffectsBeforeStars[] = {
    "fruit_common.wav", "fruit_bomb0.wav", "fruit_bomb1.wav", "fruit_hint.wav",
    "fruit_girl_hiccup.wav", "fruit_ui_change.wav", "fruit_ui_fadein.wav", "fruit_success.mp3",
    "fruit_fail.mp3", "snd_button_clicked.ogg",
};
const char* const kEffectsBeforeVoices[] = {
    "snd_won1.ogg", "fruit_ui_enter.ogg", "fruit_ui_exit.ogg", "fruit_gameover.ogg",
    "fruit_mall_enter.ogg", "fruit_awardtime.ogg", "fruit_fengmian.mp3", "fruit_gril_cut.wav",
    "fruit_timeover.mp3", "fruit_readygo.mp3", "fruit_last10s.mp3",
};
const char* const kEffectsAfterVoices[] = {
    "fruit_new_jianglsk.ogg", "fruit_new_buc.ogg", "fruit_new_nice.ogg", "fruit_new_chaogl.ogg",
    "fruit_new_henz.ogg", "fruit_new_piaol.ogg", "fruit_new_wanmgg.ogg", "fruit_new_jump.ogg",
    "fruit_Over_nv_xiao.mp3", "fruit_Over_nv_ku.mp3", "fruit_za.mp3", "fruit_heart.mp3",
    "fruit_fall.mp3", "fruit_new_xiao_star.mp3", "fruit_boss_enter.mp3", "fruit_boss_hitted.mp3",
    "fruit_firework.mp3", "fruit_award.mp3",
};

ze::AudioEngine* audio()
{
    return ze::AudioEngine::getInstance();
}

// The first call may create PublicApi, and the profile with it.
AllUserData* profile()
{
    return PublicApi::GetInstance()->getUserData();
}

bool musicOn()
{
    return profile()->getIsMusic();
}

bool soundOn()
{
    return profile()->getIsSound();
}

}  // namespace

SoundManager* SoundManager::GetInstance()
{
    if (!m_pInstance) {
        m_pInstance = new SoundManager();
        // The pointer is set before init, so a nested GetInstance does not start a second load.
        m_pInstance->init();
    }
    return m_pInstance;
}

bool SoundManager::init()
{
    // The catalogue decodes on the audio engine's worker; each frame takes what it has made.
    audio()->setScheduler(ze::Director::getInstance()->getScheduler());
    // The launch benchmark reads this line: the catalogue is asked for during the launch.
    const auto start = std::chrono::steady_clock::now();
    LoadGameSounds();
    // The time covers only queueing the requests, not the decoding on the worker.
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    ze::logDebug("SoundManager: the catalogue's %zu sounds took %.2f ms of the main thread",
                 std::size(kMusic) + preloadedWaves.size(), spent.count());
    return true;
}

void SoundManager::LoadGameSounds()
{
    for (const char* file : kMusic)
        preLoadMusic(file);
    for (const char* file : kEffectsBeforeStars)
        preLoadWave(file);
    char name[32];
    // Gives ui_star01.mp3 to ui_star03.mp3.
    for (int star = 1; star <= 3; ++star) {
        std::snprintf(name, sizeof name, "ui_star0%d.mp3", star);
        preLoadWave(name);
    }
    for (const char* file : kEffectsBeforeVoices)
        preLoadWave(file);
    // Gives fruit_new_nv0.ogg to fruit_new_nv4.ogg; this family starts at 0, the stars at 1.
    for (int voice = 0; voice <= 4; ++voice) {
        std::snprintf(name, sizeof name, "fruit_new_nv%d.ogg", voice);
        preLoadWave(name);
    }
    for (const char* file : kEffectsAfterVoices)
        preLoadWave(file);
}

void SoundManager::preLoadMusic(const std::string& file)
{
    audio()->preloadBackgroundMusicAsync(file);
}

void SoundManager::preLoadWave(const std::string& file)
{
    audio()->preloadEffectAsync(file);
    // Only names recorded here are released by unLoadWaves; an effect that was played without
    // being preloaded is not among them.
    preloadedWaves.insert(file);
}

// Kinds 0 and 1 obey the music switch and set the volume, kind 1 at half strength: a music value
// of 80 gives 0.8 or 0.4. Kinds 2 and 3 obey the sound switch and keep the volume last set. Any
// other kind plays nothing.
void SoundManager::playMusic(const std::string& file, bool loop, int kind)
{
    const AllUserData* user = profile();
    switch (kind) {
    case 0:
    case 1:
        if (!user->getIsMusic())
            return;
        audio()->setBackgroundMusicVolume(user->getMusicValue() / (kind == 0 ? 100.0f : 200.0f));
        break;
    case 2:
    case 3:
        if (!user->getIsSound())
            return;
        break;
    default:
        return;
    }
    audio()->playBackgroundMusic(file, loop);
}

void SoundManager::pauseMusic()
{
    audio()->pauseBackgroundMusic();
}

void SoundManager::stopMusic()
{
    audio()->stopBackgroundMusic(false);
}

void SoundManager::resumeMusic(int kind)
{
    // Kind 0 asks the music switch, kinds 1 and 2 the sound switch; any other kind resumes
    // nothing.
    const bool allowed = kind == 0 ? musicOn() : (kind == 1 || kind == 2) && soundOn();
    if (allowed)
        audio()->resumeBackgroundMusic();
}

bool SoundManager::isPlayerMusic()
{
    return audio()->isBackgroundMusicPlaying();
}

unsigned SoundManager::playWave(const std::string& file, bool loop, int kind)
{
    const AllUserData* user = profile();
    if (!user->getIsSound())
        return 0;
    // Kind 1 plays at a third of the usual strength: a sound value of 60 gives 0.2 instead of 0.6.
    // This is the engine's effects volume, so it stays in force until the next playWave or
    // setVolume.
    audio()->setEffectsVolume(user->getSoundValue() / (kind == 1 ? 300.0f : 100.0f));
    const int id = audio()->playEffect(file, loop, 0.0f, 1.0f);
    // An id of zero or below becomes 0, meaning no sound. With sound switched off the method
    // returns earlier, and lastWaveId keeps its previous value.
    lastWaveId = id > 0 ? static_cast<unsigned>(id) : 0;
    return lastWaveId;
}

void SoundManager::stopWave(unsigned id)
{
    // An id above INT_MAX does not fit the engine's int and cannot have come from playWave, so it
    // is ignored.
    if (id <= INT_MAX)
        audio()->stopEffect(static_cast<int>(id));
}

void SoundManager::resumeWave(unsigned id)
{
    // Resuming also needs the sound switch on, whereas stopping works regardless of it.
    if (id <= INT_MAX && soundOn())
        audio()->resumeEffect(static_cast<int>(id));
}

void SoundManager::stopAllWave()
{
    audio()->stopAllEffects();
}

void SoundManager::resumeAllWave()
{
    if (soundOn())
        audio()->resumeAllEffects();
}

// Applies both settings at full scale, which also ends the reduced volume left by a kind 1 play.
// The on/off switches are not consulted.
void SoundManager::setVolume()
{
    const AllUserData* user = profile();
    audio()->setEffectsVolume(user->getSoundValue() / 100.0f);
    audio()->setBackgroundMusicVolume(user->getMusicValue() / 100.0f);
}

void SoundManager::unLoadWaves()
{
    for (const std::string& file : preloadedWaves)
        audio()->unloadEffect(file);
    // With the list emptied, a second call unloads nothing; LoadGameSounds fills it again.
    preloadedWaves.clear();
}
