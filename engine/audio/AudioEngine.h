#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "engine/base/RefPtr.h"

namespace ze {

class Scheduler;

enum class EffectState { Stopped, Playing, Paused };

// The game's sound output: one music channel (one streamed track at a time) and any number of
// short effects played from memory, each play known by an id.
//
//   auto* audio = ze::AudioEngine::getInstance();
//   audio->playBackgroundMusic("fruit_bg.mp3", true);   // loops until stopped or replaced
//   int id = audio->playEffect("fruit_last10s.mp3", true);
//   audio->stopEffect(id);
//
// Names go through FileUtils::fullPathForFilename; OGG, MP3 and WAV files are understood.
// A missing or undecodable file is logged by name (once per name) and plays nothing; an effect
// then gets the id INVALID_ID. Ids are positive and never reused, so a stale id (or 0, or -1)
// is safely ignored by every call that takes one.
//
// The device opens on first use or with init(). When no audio device can be opened the engine
// falls back to SDL's "dummy" driver (said once in the log) and everything behaves as with
// sound, only silently. SDL_AUDIODRIVER picks a driver; tests use "dummy", or "disk" with
// SDL_DISKAUDIOFILE to capture what was mixed. If not even the fallback opens, every call is a
// harmless no-op. Main thread only.
//
// The preloads ending in Async return at once and leave the decoding to a worker thread; the
// main thread takes what it made once a frame (setScheduler), or at once when a sound is asked
// for before its turn: the play waits for that file's decode and plays it then. (Decodes go one
// at a time, and SDL_mixer decodes an OGG or MP3 effect under the device's lock: a play, or any
// mixer call, may also wait for the one file the worker is on.) In game time the worker decodes
// only while the frame's take waits for it, for every decode asked before it, so that what a run
// writes (a decoder library's complaints about a broken file too) does not depend on timing.
class AudioEngine {
public:
    static constexpr int INVALID_ID = -1;

    static AudioEngine* getInstance();
    // Stops everything, frees every sound and closes the device; the next getInstance() starts
    // afresh (and reads SDL_AUDIODRIVER again).
    static void destroyInstance();

    // Opens the device now instead of on first use. False when no output could be opened; an
    // engine that failed once does not retry until destroyInstance().
    bool init();
    bool isReady() const;
    // Headless runs go faster or slower than real time and nobody listens: from this call on,
    // nothing more is sent to the device and each play holds its channel (or the music channel)
    // for its length in the game time given to setGameTime(), paused time not counted, so that a
    // run's channels, and what it logs about them, repeat exactly; decodes asked for ahead run
    // while processDecodes() waits for them, for the same reason. Call it before the first sound;
    // destroyInstance() returns to the device. A browser's page keeps its own audio clock.
    void useGameTime();
    bool usesGameTime() const { return m_gameTime; }
    // The game time in seconds (only read while useGameTime() holds).
    void setGameTime(double seconds) { m_gameSeconds = seconds; }
    // The SDL driver in use ("pulseaudio", "alsa", "dummy", "disk", ...); empty when not open.
    std::string getDriverName() const;

    // ---- music channel ----
    // Opens the track so that playing it later starts at once. False when it cannot be played.
    bool preloadBackgroundMusic(const std::string& path);
    // Starts the track from its beginning, replacing whatever music plays or is paused.
    void playBackgroundMusic(const std::string& path, bool loop = false);
    // Halts the music; releaseData also closes every open track (otherwise they stay open for a
    // quick replay).
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();  // only continues a paused track; a stopped one stays stopped
    // True while a track is audible: started, not paused, not finished.
    bool isBackgroundMusicPlaying() const;
    float getBackgroundMusicVolume() const { return m_musicVolume; }
    void setBackgroundMusicVolume(float volume);  // 0..1, clamped

    // ---- effects ----
    // Plays the effect once or looping at the effects volume times gain (0..1); pan runs from -1
    // (left) to 1 (right). The file is decoded into the cache on first use. Returns the play's
    // id, or INVALID_ID when nothing plays.
    int playEffect(const std::string& path, bool loop = false, float pan = 0.0f, float gain = 1.0f);
    void stopEffect(int id);
    void pauseEffect(int id);
    void resumeEffect(int id);
    // Stopped once the play has ended, been stopped, or its sound was unloaded.
    EffectState getEffectState(int id) const;
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // One volume for all effects: changing it also changes the effects already playing.
    float getEffectsVolume() const { return m_effectsVolume; }
    void setEffectsVolume(float volume);  // 0..1, clamped

    // ---- cache ----
    // Decodes the effect into the cache (keyed by its full path). False when it cannot be played.
    bool preloadEffect(const std::string& path);
    // Asks for the effect, or the music track, to be decoded ahead on the worker thread. False
    // only when the file is missing (logged); one that does not decode is logged by name when its
    // decode is taken, and plays nothing, as with preloadEffect.
    bool preloadEffectAsync(const std::string& path);
    bool preloadBackgroundMusicAsync(const std::string& path);
    // Takes the decodes the worker has finished into the cache, in the order they were asked
    // for, up to the first still under way (in game time: has them all made). The scheduler
    // given to setScheduler (the director's) runs it every frame; without one, a decode is taken
    // when its sound is needed. A browser decodes on threads of its own and gives each sound to
    // its play: there is nothing to take.
    void processDecodes();
    // Holds the scheduler while it runs processDecodes each frame; null stops it.
    void setScheduler(Scheduler* scheduler);
    // Decodes asked for ahead and not taken yet.
    size_t getPendingDecodeCount() const;
    // Frees the cached effect; plays of it stop.
    void unloadEffect(const std::string& path);
    bool isEffectCached(const std::string& path) const;
    // Frees every cached effect and every open music track, stopping what plays, and forgets
    // which names were reported as unplayable.
    void uncacheAll();

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;
    ~AudioEngine();

private:
    AudioEngine();
    struct Impl;
    // The open output, opening it on first use; null when there is none.
    Impl* ready();
    // The open output without opening it (nothing plays before it opens).
    Impl* opened() const;

    bool m_initTried = false;
    float m_musicVolume = 1.0f;
    float m_effectsVolume = 1.0f;
    bool m_gameTime = false;
    double m_gameSeconds = 0;
    RefPtr<Scheduler> m_scheduler;
    std::unique_ptr<Impl> m_impl;  // last: it reads the settings above until it is gone
};

}  // namespace ze
