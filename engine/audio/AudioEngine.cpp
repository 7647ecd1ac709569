#include "engine/audio/AudioEngine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundFileLookup.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

float clampUnit(float value)
{
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

int mixerVolume(float unit)
{
    return static_cast<int>(std::lround(clampUnit(unit) * MIX_MAX_VOLUME));
}

// Centre leaves both sides at full level; moving towards one side fades the other out.
void setPanning(int channel, float pan)
{
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    const auto level = [](float side) {
        return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side)));
    };
    Mix_SetPanning(channel, level(-pan), level(pan));
}

}  // namespace

struct AudioEngine::Impl {
    AudioDevice device;
    std::unordered_map<std::string, Mix_Chunk*> effects;  // by full path
    std::unordered_map<std::string, Mix_Music*> tracks;   // by full path
    SoundFileLookup names;                                // names already logged as unplayable
    std::vector<int> channelIds;                          // the play on each mixer channel, 0 none
    std::vector<float> channelGains;
    // Kept here rather than asked of the mixer: it stores a pause as the tick count of the
    // moment, so a pause in the first millisecond after the device opened reads as none.
    std::vector<bool> channelPaused;
    int nextId = 1;

    ~Impl()
    {
        if (!device.isOpen())
            return;
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        freeAll();
    }

    void freeAll()
    {
        for (auto& [path, chunk] : effects)
            Mix_FreeChunk(chunk);
        effects.clear();
        for (auto& [path, music] : tracks)
            Mix_FreeMusic(music);
        tracks.clear();
        names.forget();
    }

    void allocateChannels(int count)
    {
        Mix_AllocateChannels(count);
        channelIds.resize(count, 0);
        channelGains.resize(count, 1.0f);
        channelPaused.resize(count, false);
    }

    // The channel of a live play, or -1.
    int channelOf(int id) const
    {
        if (id <= 0)
            return -1;
        for (size_t channel = 0; channel < channelIds.size(); ++channel)
            if (channelIds[channel] == id)
                return Mix_Playing(static_cast<int>(channel)) ? static_cast<int>(channel) : -1;
        return -1;
    }

    // The cached sound for name, decoded by load(full path) on first use; null after logging
    // (once per name) that it cannot be played.
    template <typename Sound, typename Load>
    Sound* cached(std::unordered_map<std::string, Sound*>& cache, const std::string& name, Load load)
    {
        const std::string path = names.resolve(name);
        if (path.empty())
            return nullptr;
        if (auto it = cache.find(path); it != cache.end())
            return it->second;
        Sound* sound = load(path.c_str());
        if (!sound) {
            if (names.firstReport(name))
                log("AudioEngine: cannot decode sound file \"%s\" (%s)", name.c_str(), Mix_GetError());
            return nullptr;
        }
        cache.emplace(path, sound);
        return sound;
    }

    Mix_Chunk* effect(const std::string& name)
    {
        return cached(effects, name, [](const char* path) -> Mix_Chunk* {
            // Closed here: SDL_mixer leaks a stream it was told to close when the file is too short.
            SDL_RWops* file = SDL_RWFromFile(path, "rb");
            if (!file)
                return nullptr;
            Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 0);
            SDL_RWclose(file);
            return chunk;
        });
    }

    Mix_Music* track(const std::string& name)
    {
        return cached(tracks, name, [](const char* path) {
            Mix_Music* music = Mix_LoadMUS(path);
            // The decoder was picked by the extension; a mislabelled file is known by its content.
            return music ? music : Mix_LoadMUSType_RW(SDL_RWFromFile(path, "rb"), MUS_NONE, SDL_TRUE);
        });
    }

    // Runs action on the channel of a live play; nothing for a stale or invalid id.
    template <typename Action>
    void onChannel(int id, Action action)
    {
        if (const int channel = channelOf(id); channel >= 0)
            action(channel);
    }

    // An idle mixer channel, growing the pool when every channel is busy; -1 at the cap.
    int freeChannel()
    {
        for (size_t channel = 0; channel < channelIds.size(); ++channel)
            if (!Mix_Playing(static_cast<int>(channel)))
                return static_cast<int>(channel);
        const int count = static_cast<int>(channelIds.size());
        if (count >= kMaxChannels)
            return -1;
        allocateChannels(std::min(kMaxChannels, count * 2));
        return count;
    }
};

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine::Impl* AudioEngine::ready()
{
    if (m_initTried)
        return opened();
    m_initTried = true;
    m_impl = std::make_unique<Impl>();
    if (!m_impl->device.open())
        return nullptr;
    m_impl->allocateChannels(kInitialChannels);
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    return m_impl.get();
}

AudioEngine::Impl* AudioEngine::opened() const
{
    return m_impl && m_impl->device.isOpen() ? m_impl.get() : nullptr;
}

std::string AudioEngine::getDriverName() const
{
    return isReady() ? m_impl->device.driverName() : std::string();
}

// ---- music channel ----

bool AudioEngine::preloadBackgroundMusic(const std::string& path)
{
    Impl* impl = ready();
    return impl && impl->track(path);
}

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop)
{
    Impl* impl = ready();
    if (!impl)
        return;
    Mix_Music* music = impl->track(path);
    if (!music)
        return;
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
        log("AudioEngine: cannot play music \"%s\" (%s)", path.c_str(), Mix_GetError());
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    Impl* impl = opened();
    if (!impl)
        return;
    Mix_HaltMusic();
    if (releaseData) {
        for (auto& [path, music] : impl->tracks)
            Mix_FreeMusic(music);
        impl->tracks.clear();
    }
}

void AudioEngine::pauseBackgroundMusic()
{
    if (opened())
        Mix_PauseMusic();
}

void AudioEngine::resumeBackgroundMusic()
{
    if (opened())
        Mix_ResumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    return opened() && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void AudioEngine::setBackgroundMusicVolume(float volume)
{
    m_musicVolume = clampUnit(volume);
    if (opened())
        Mix_VolumeMusic(mixerVolume(m_musicVolume));
}

// ---- effects ----

int AudioEngine::playEffect(const std::string& path, bool loop, float pan, float gain)
{
    Impl* impl = ready();
    if (!impl)
        return INVALID_ID;
    Mix_Chunk* chunk = impl->effect(path);
    if (!chunk)
        return INVALID_ID;
    const int channel = impl->freeChannel();
    if (channel < 0) {
        log("AudioEngine: all %d channels busy, \"%s\" not played", kMaxChannels, path.c_str());
        return INVALID_ID;
    }
    // Volume and panning are set before the channel starts so that no sample goes out unscaled.
    setPanning(channel, pan);
    impl->channelGains[channel] = clampUnit(gain);
    Mix_Volume(channel, mixerVolume(m_effectsVolume * impl->channelGains[channel]));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("AudioEngine: cannot play \"%s\" (%s)", path.c_str(), Mix_GetError());
        return INVALID_ID;
    }
    const int id = impl->nextId;
    impl->nextId = impl->nextId == INT32_MAX ? 1 : impl->nextId + 1;
    impl->channelIds[channel] = id;
    impl->channelPaused[channel] = false;
    return id;
}

void AudioEngine::stopEffect(int id)
{
    if (Impl* impl = opened())
        impl->onChannel(id, [](int channel) { Mix_HaltChannel(channel); });
}

void AudioEngine::pauseEffect(int id)
{
    if (Impl* impl = opened()) {
        impl->onChannel(id, [impl](int channel) {
            Mix_Pause(channel);
            impl->channelPaused[channel] = true;
        });
    }
}

void AudioEngine::resumeEffect(int id)
{
    if (Impl* impl = opened()) {
        impl->onChannel(id, [impl](int channel) {
            Mix_Resume(channel);
            impl->channelPaused[channel] = false;
        });
    }
}

EffectState AudioEngine::getEffectState(int id) const
{
    const Impl* impl = opened();
    const int channel = impl ? impl->channelOf(id) : -1;
    if (channel < 0)
        return EffectState::Stopped;
    return impl->channelPaused[channel] ? EffectState::Paused : EffectState::Playing;
}

void AudioEngine::stopAllEffects()
{
    if (opened())
        Mix_HaltChannel(-1);
}

void AudioEngine::pauseAllEffects()
{
    if (Impl* impl = opened()) {
        Mix_Pause(-1);
        impl->channelPaused.assign(impl->channelPaused.size(), true);
    }
}

void AudioEngine::resumeAllEffects()
{
    if (Impl* impl = opened()) {
        Mix_Resume(-1);
        impl->channelPaused.assign(impl->channelPaused.size(), false);
    }
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clampUnit(volume);
    Impl* impl = opened();
    if (!impl)
        return;
    for (size_t channel = 0; channel < impl->channelGains.size(); ++channel)
        Mix_Volume(static_cast<int>(channel), mixerVolume(m_effectsVolume * impl->channelGains[channel]));
}

// ---- cache ----

bool AudioEngine::preloadEffect(const std::string& path)
{
    Impl* impl = ready();
    return impl && impl->effect(path);
}

void AudioEngine::unloadEffect(const std::string& path)
{
    Impl* impl = opened();
    if (!impl)
        return;
    auto it = impl->effects.find(FileUtils::getInstance()->fullPathForFilename(path));
    if (it == impl->effects.end())
        return;
    Mix_FreeChunk(it->second);  // halts the channels still playing it
    impl->effects.erase(it);
}

bool AudioEngine::isEffectCached(const std::string& path) const
{
    const Impl* impl = opened();
    return impl && impl->effects.count(FileUtils::getInstance()->fullPathForFilename(path)) > 0;
}

void AudioEngine::uncacheAll()
{
    if (Impl* impl = opened(); impl) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        impl->freeAll();
    }
}

}  // namespace ze
