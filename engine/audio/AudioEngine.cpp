/*
 * Turns sound names into SDL_mixer plays and keeps a record of what was started on each channel. A
 * name is resolved to a full path, looked up in a cache, and decoded or taken from the decoder if
 * absent; the sound then goes to a free channel or the music channel. Calls that need sound open
 * the device through ready(), while the others use opened() and do nothing before that. In game
 * time the mixer is not asked what plays: start times, pauses and sound lengths answer instead.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/SoundDecoder.h"
#include "engine/audio/SoundFileLookup.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 128;

float clampUnit(float value)
{
    // NaN needs its own test because std::clamp would hand it back unchanged, and rounding it to
    // an integer has no defined result.
    return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

int mixerVolume(float unit)
{
    // MIX_MAX_VOLUME is 128, so 0.5 gives 64.
    return static_cast<int>(std::lround(clampUnit(unit) * MIX_MAX_VOLUME));
}

// Centre leaves both sides at full level; moving towards one side fades the other out.
void setPanning(int channel, float pan)
{
    pan = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    const auto level = [](float side) {
        // For pan 0.5 the left side gets 255 * 0.5, rounded to 128, and the right side is capped
        // at 255.
        return static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + side)));
    };
    Mix_SetPanning(channel, level(-pan), level(pan));
}

}  // namespace

// What was started on one mixer channel. In game time this is the channel's whole state; on the
// device the mixer says whether the play still sounds.
struct Voice {
    int id = 0;  // 0: nothing was started here, or it was stopped
    float gain = 1.0f;
    // Kept here rather than asked of the mixer: it stores a pause as the tick count of the
    // moment, so a pause in the first millisecond after the device opened reads as none.
    bool paused = false;
    bool loop = false;
    // Borrowed from the effects cache, which frees it; a voice must be halted before its chunk is
    // freed.
    Mix_Chunk* chunk = nullptr;
    double started = 0;  // game time of the start, moved on by the time spent paused
    double pausedAt = 0;
};

// The music channel in game time.
struct GameMusic {
    Mix_Music* track = nullptr;  // null: stopped
    bool loop = false;
    bool paused = false;
    double started = 0;
    double pausedAt = 0;
    double length = -1;  // seconds; below 0 when the decoder cannot tell (it then plays until stopped)
};

// Everything that exists only once an output has been tried. It reads the mode and the clock from
// the owning engine, so it must not outlive the engine's settings.
struct AudioEngine::Impl {
    explicit Impl(const AudioEngine& engine) : owner(engine) {}

    const AudioEngine& owner;
    AudioDevice device;
    SoundDecoder decoder;                                 // after the device: it goes first
    std::unordered_map<std::string, Mix_Chunk*> effects;  // by full path
    std::unordered_map<std::string, Mix_Music*> tracks;   // by full path
    SoundFileLookup names;                                // names already logged as unplayable
    std::vector<Voice> voices;                            // one per mixer channel
    GameMusic music;
    // While this is 0, a play in game time that does not loop counts as ended at once.
    double bytesPerSecond = 0;  // of decoded effects, in the device's format
    int nextId = 1;

    ~Impl()
    {
        // This body runs before the members are destroyed, so the sounds are freed while the
        // device is still open.
        if (device.isOpen())
            freeAll();
    }

    bool gameTime() const { return owner.m_gameTime; }
    double now() const { return owner.m_gameSeconds; }

    void freeAll()
    {
        // Channels and music stop first, so that nothing still plays from the memory freed below.
        for (size_t channel = 0; channel < voices.size(); ++channel)
            halt(channel);
        haltMusic();
        // Waits for a decode of this kind that is under way, and discards those not yet taken, so
        // none reaches the cache afterwards.
        decoder.drop(SoundDecoder::Kind::Effect);
        decoder.drop(SoundDecoder::Kind::Music);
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
        // The two sizes change together, because an index into voices is also the mixer's channel
        // number.
        Mix_AllocateChannels(count);
        voices.resize(static_cast<size_t>(count));
    }

    bool sounding(size_t channel) const
    {
        // Mix_Playing also counts a paused channel, so a paused play keeps its channel and its id
        // in both modes.
        if (!gameTime())
            return Mix_Playing(static_cast<int>(channel)) != 0;
        const Voice& voice = voices[channel];
        if (voice.id == 0)
            return false;
        // A pause freezes the time played: started at 10 and paused at 12, a play stays at 2
        // seconds however late it is now.
        const double played = (voice.paused ? voice.pausedAt : now()) - voice.started;
        return voice.loop || (bytesPerSecond > 0 && played < voice.chunk->alen / bytesPerSecond);
    }

    void start(size_t channel, Mix_Chunk* chunk, bool loop, int id)
    {
        // The gain is not touched here: playEffect() has set it already. Clearing paused matters
        // because pauseAllEffects() marks idle channels too.
        Voice& voice = voices[channel];
        voice.id = id;
        voice.chunk = chunk;
        voice.loop = loop;
        voice.paused = false;
        voice.started = now();
    }

    void halt(size_t channel)
    {
        if (!gameTime())
            Mix_HaltChannel(static_cast<int>(channel));
        // Clearing the id makes the play's id stale, and clearing the chunk leaves no pointer to a
        // sound that may be freed next.
        voices[channel].id = 0;
        voices[channel].chunk = nullptr;
    }

    void pause(size_t channel)
    {
        Voice& voice = voices[channel];
        // In game time a second pause must not move pausedAt, or the time between the two pauses
        // would count as played.
        if (!gameTime())
            Mix_Pause(static_cast<int>(channel));
        else if (!voice.paused)
            voice.pausedAt = now();
        voice.paused = true;
    }

    void resume(size_t channel)
    {
        Voice& voice = voices[channel];
        // Game time shifts the start by the length of the pause: started at 10, paused at 12 and
        // resumed at 15, the play now starts at 13 and has still played 2 seconds.
        if (!gameTime())
            Mix_Resume(static_cast<int>(channel));
        else if (voice.paused)
            voice.started += now() - voice.pausedAt;
        voice.paused = false;
    }

    void haltMusic()
    {
        if (!gameTime())
            Mix_HaltMusic();
        music = GameMusic();
    }

    bool musicSounding() const
    {
        // Mix_PlayingMusic stays true for paused music, hence the second question.
        if (!gameTime())
            return Mix_PlayingMusic() && !Mix_PausedMusic();
        return music.track && !music.paused && (music.loop || music.length < 0 || now() - music.started < music.length);
    }

    // The channel of a live play, or -1.
    int channelOf(int id) const
    {
        // Idle voices hold id 0, so without this test an id of 0 would match one of them.
        if (id <= 0)
            return -1;
        // A play that ended by itself leaves its id in the voice until the channel is used again,
        // so a match must also still be sounding.
        for (size_t channel = 0; channel < voices.size(); ++channel)
            if (voices[channel].id == id)
                return sounding(channel) ? static_cast<int>(channel) : -1;
        return -1;
    }

    // The second argument only selects the overload by its type, which lets the templates below
    // reach the right field of a result; its value is unused.
    static Mix_Chunk*& soundOf(SoundDecoder::Result& result, Mix_Chunk*) { return result.chunk; }
    static Mix_Music*& soundOf(SoundDecoder::Result& result, Mix_Music*) { return result.music; }

    // A decode's sound into cache; null after logging (once per name) that it cannot be played.
    template <typename Sound>
    Sound* adopt(std::unordered_map<std::string, Sound*>& cache, SoundDecoder::Result&& result)
    {
        Sound*& sound = soundOf(result, static_cast<Sound*>(nullptr));
        if (!sound) {
            if (names.firstReport(result.name))
                log("AudioEngine: cannot decode sound file \"%s\" (%s)", result.name.c_str(), result.error.c_str());
            return nullptr;
        }
        // Ownership passes to the cache, and the result is left with a null pointer.
        return cache.emplace(result.path, std::exchange(sound, nullptr)).first->second;
    }

    // The cached sound for name: taken from the decoder when it was asked for ahead (waiting for
    // that file alone if the worker is on it), otherwise decoded here by decode(full path).
    template <typename Sound, typename Decode>
    Sound* cached(std::unordered_map<std::string, Sound*>& cache, SoundDecoder::Kind kind, const std::string& name,
                  Decode decode)
    {
        const std::string path = names.resolve(name);
        if (path.empty())
            return nullptr;
        if (auto it = cache.find(path); it != cache.end())
            return it->second;
        SoundDecoder::Result result;
        // Nothing comes back when the file was not asked for ahead or is still queued; take()
        // removes a queued request, so the worker will not decode it a second time. A failed
        // decode does come back and is reported by adopt() without another try.
        if (std::optional<SoundDecoder::Result> taken = decoder.take(kind, path)) {
            result = std::move(*taken);
        } else {
            result.name = name;
            result.path = path;
            soundOf(result, static_cast<Sound*>(nullptr)) = decode(path);
            // SDL keeps its error text per thread, so it is read here, straight after the decode
            // on this thread.
            if (!result.decoded())
                result.error = Mix_GetError();
        }
        return adopt(cache, std::move(result));
    }

    Mix_Chunk* effect(const std::string& name)
    {
        return cached(effects, SoundDecoder::Kind::Effect, name, SoundDecoder::decodeEffect);
    }

    Mix_Music* track(const std::string& name)
    {
        return cached(tracks, SoundDecoder::Kind::Music, name, SoundDecoder::openMusic);
    }

    // False when the file is missing.
    template <typename Sound>
    bool decodeAhead(const std::unordered_map<std::string, Sound*>& cache, SoundDecoder::Kind kind,
                     const std::string& name)
    {
        const std::string path = names.resolve(name);
        if (path.empty())
            return false;
        if (!cache.count(path)) {
            // Set before queueing: otherwise the worker could start on the new request at once in
            // game time.
            decoder.decodeOnlyWhileWaited(gameTime());
            decoder.queue(kind, name, path);
        }
        return true;
    }

    void takeDecodes()
    {
        // Outside game time this takes only the finished results at the front of the queue; in
        // game time it blocks until the queue is empty. Failures are thus logged in the order the
        // files were asked for.
        for (SoundDecoder::Result& result : decoder.takeFinished(gameTime())) {
            if (result.kind == SoundDecoder::Kind::Effect)
                adopt(effects, std::move(result));
            else
                adopt(tracks, std::move(result));
        }
    }

    // Runs action on the channel of a live play; nothing for a stale or invalid id.
    template <typename Action>
    void onChannel(int id, Action action)
    {
        if (const int channel = channelOf(id); channel >= 0)
            action(static_cast<size_t>(channel));
    }

    // An idle mixer channel, growing the pool when every channel is busy; -1 at the cap.
    int freeChannel()
    {
        // Channels whose play has ended are reused, lowest number first; paused ones are not idle.
        for (size_t channel = 0; channel < voices.size(); ++channel)
            if (!sounding(channel))
                return static_cast<int>(channel);
        const int count = static_cast<int>(voices.size());
        if (count >= kMaxChannels)
            return -1;
        // The pool doubles from 16 to 32, 64 and then 128. The old count is the number of the
        // first new channel.
        allocateChannels(std::min(kMaxChannels, count * 2));
        return count;
    }

    void measureOutput()
    {
        int frequency = 0;
        int channels = 0;
        Uint16 format = 0;
        // For example, 44100 Hz in stereo with 16-bit samples gives 44100 * 2 * 2 = 176400 bytes a
        // second, so a chunk of 352800 bytes lasts 2 seconds.
        if (Mix_QuerySpec(&frequency, &format, &channels))
            bytesPerSecond = double(frequency) * channels * (SDL_AUDIO_BITSIZE(format) / 8);
    }
};

AudioEngine::AudioEngine() = default;
AudioEngine::~AudioEngine() = default;

AudioEngine::Impl* AudioEngine::ready()
{
    if (m_initTried)
        return opened();
    // Set before the attempt, so a device that failed to open is not tried again by every later
    // call.
    m_initTried = true;
    m_impl = std::make_unique<Impl>(*this);
    if (!m_impl->device.open())
        return nullptr;
    m_impl->allocateChannels(kInitialChannels);
    m_impl->measureOutput();
    // The music volume may have been set before there was a device to give it to. The effects
    // volume needs no such step, as playEffect() applies it to each play.
    Mix_VolumeMusic(mixerVolume(m_musicVolume));
    return m_impl.get();
}

AudioEngine::Impl* AudioEngine::opened() const
{
    // After a failed open m_impl exists but its device is closed, so both are tested.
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
    if (m_gameTime) {
        // Overwriting the whole record replaces any earlier track, paused or not.
        impl->music = GameMusic{music, loop, false, m_gameSeconds, 0, Mix_MusicDuration(music)};
        return;
    }
    // Music takes the number of times to play, so 1 is once; Mix_PlayChannel takes the number of
    // repeats, so there 0 is once.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
        log("AudioEngine: cannot play music \"%s\" (%s)", path.c_str(), Mix_GetError());
}

void AudioEngine::stopBackgroundMusic(bool releaseData)
{
    Impl* impl = opened();
    if (!impl)
        return;
    // The halt comes before the tracks are freed and also clears the pointer held in the game time
    // record.
    impl->haltMusic();
    if (releaseData) {
        // Tracks asked for ahead are given up too, which may wait for the one being opened.
        impl->decoder.drop(SoundDecoder::Kind::Music);
        for (auto& [path, music] : impl->tracks)
            Mix_FreeMusic(music);
        impl->tracks.clear();
    }
}

void AudioEngine::pauseBackgroundMusic()
{
    Impl* impl = opened();
    if (!impl)
        return;
    if (!m_gameTime) {
        // In game time only sounding music can be paused, so pausing twice keeps the first moment
        // and a finished track is left alone.
        Mix_PauseMusic();
    } else if (impl->musicSounding()) {
        impl->music.paused = true;
        impl->music.pausedAt = m_gameSeconds;
    }
}

void AudioEngine::resumeBackgroundMusic()
{
    Impl* impl = opened();
    if (!impl)
        return;
    if (!m_gameTime) {
        Mix_ResumeMusic();
    } else if (impl->music.track && impl->music.paused) {
        // Moves the start on by the time spent paused, as for effects, so the track's remaining
        // length is unchanged.
        impl->music.started += m_gameSeconds - impl->music.pausedAt;
        impl->music.paused = false;
    }
}

bool AudioEngine::isBackgroundMusicPlaying() const
{
    const Impl* impl = opened();
    return impl && impl->musicSounding();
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
    // Taken only after freeChannel(), which may grow the vector and so invalidate earlier
    // references.
    Voice& voice = impl->voices[static_cast<size_t>(channel)];
    // Volume and panning are set before the channel starts so that no sample goes out unscaled.
    setPanning(channel, pan);
    // Kept so that setEffectsVolume() can work out this channel's volume again: effects volume 0.5
    // with gain 0.5 gives 32 of 128.
    voice.gain = clampUnit(gain);
    Mix_Volume(channel, mixerVolume(m_effectsVolume * voice.gain));
    if (!m_gameTime && Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("AudioEngine: cannot play \"%s\" (%s)", path.c_str(), Mix_GetError());
        return INVALID_ID;
    }
    const int id = impl->nextId;
    // Ids run from 1 to INT32_MAX and then start again at 1, so 0 and INVALID_ID are not handed
    // out.
    impl->nextId = impl->nextId == INT32_MAX ? 1 : impl->nextId + 1;
    impl->start(static_cast<size_t>(channel), chunk, loop, id);
    return id;
}

void AudioEngine::stopEffect(int id)
{
    if (Impl* impl = opened())
        impl->onChannel(id, [impl](size_t channel) { impl->halt(channel); });
}

void AudioEngine::pauseEffect(int id)
{
    if (Impl* impl = opened())
        impl->onChannel(id, [impl](size_t channel) { impl->pause(channel); });
}

void AudioEngine::resumeEffect(int id)
{
    if (Impl* impl = opened())
        impl->onChannel(id, [impl](size_t channel) { impl->resume(channel); });
}

EffectState AudioEngine::getEffectState(int id) const
{
    const Impl* impl = opened();
    // An ended, stopped or unknown id gives -1 here, as does an engine without an output.
    const int channel = impl ? impl->channelOf(id) : -1;
    if (channel < 0)
        return EffectState::Stopped;
    return impl->voices[static_cast<size_t>(channel)].paused ? EffectState::Paused : EffectState::Playing;
}

void AudioEngine::stopAllEffects()
{
    if (Impl* impl = opened())
        for (size_t channel = 0; channel < impl->voices.size(); ++channel)
            impl->halt(channel);
}

void AudioEngine::pauseAllEffects()
{
    // Idle channels are marked as paused as well; start() clears the mark when one is used.
    if (Impl* impl = opened())
        for (size_t channel = 0; channel < impl->voices.size(); ++channel)
            impl->pause(channel);
}

void AudioEngine::resumeAllEffects()
{
    // This also continues effects that were paused one by one with pauseEffect().
    if (Impl* impl = opened())
        for (size_t channel = 0; channel < impl->voices.size(); ++channel)
            impl->resume(channel);
}

void AudioEngine::setEffectsVolume(float volume)
{
    m_effectsVolume = clampUnit(volume);
    Impl* impl = opened();
    if (!impl)
        return;
    // Each channel keeps its own gain, so the balance between effects survives a change of the
    // common volume.
    for (size_t channel = 0; channel < impl->voices.size(); ++channel)
        Mix_Volume(static_cast<int>(channel), mixerVolume(m_effectsVolume * impl->voices[channel].gain));
}

// ---- cache ----

bool AudioEngine::preloadEffect(const std::string& path)
{
    Impl* impl = ready();
    return impl && impl->effect(path);
}

bool AudioEngine::preloadEffectAsync(const std::string& path)
{
    Impl* impl = ready();
    return impl && impl->decodeAhead(impl->effects, SoundDecoder::Kind::Effect, path);
}

bool AudioEngine::preloadBackgroundMusicAsync(const std::string& path)
{
    Impl* impl = ready();
    return impl && impl->decodeAhead(impl->tracks, SoundDecoder::Kind::Music, path);
}

void AudioEngine::processDecodes()
{
    if (Impl* impl = opened())
        impl->takeDecodes();
}

size_t AudioEngine::getPendingDecodeCount() const
{
    const Impl* impl = opened();
    return impl ? impl->decoder.pendingCount() : 0;
}

void AudioEngine::unloadEffect(const std::string& path)
{
    Impl* impl = opened();
    if (!impl)
        return;
    const std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    // A decode already under way is waited for and its sound freed here, so it cannot enter the
    // cache later; a queued one is simply removed.
    if (std::optional<SoundDecoder::Result> pending = impl->decoder.take(SoundDecoder::Kind::Effect, full))
        pending->freeSound();
    auto it = impl->effects.find(full);
    if (it == impl->effects.end())
        return;
    // Several channels may play the same chunk, and ended plays still point to it, so every match
    // is cleared before the chunk is freed.
    for (size_t channel = 0; channel < impl->voices.size(); ++channel)
        if (impl->voices[channel].chunk == it->second)
            impl->halt(channel);
    Mix_FreeChunk(it->second);
    impl->effects.erase(it);
}

bool AudioEngine::isEffectCached(const std::string& path) const
{
    const Impl* impl = opened();
    // An effect asked for ahead does not count until its decode has been taken.
    return impl && impl->effects.count(FileUtils::getInstance()->fullPathForFilename(path)) > 0;
}

void AudioEngine::uncacheAll()
{
    if (Impl* impl = opened())
        impl->freeAll();
}

}  // namespace ze
