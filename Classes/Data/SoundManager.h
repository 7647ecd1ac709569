#pragma once

#include <set>
#include <string>

// The game's one gate to the audio engine: the background music and the short effects, played
// under the player's switches and volumes (0..100) from the profile, read again on every call.
// The first GetInstance() preloads the whole sound catalogue, decoded on the audio engine's
// worker thread (a sound played before its decode is done waits for its own file only). Sound
// files are looked up through the resource search paths ("res/f_sound").
//
// Kinds for playMusic: 0 at the music volume and 1 at half of it, both only while music is on;
// 2 and 3 keep the current music volume and need sound effects on; any other kind plays nothing.
// Kinds for playWave: 1 at a third of the effects volume, any other at the full effects volume.
// Main thread only.
class SoundManager {
public:
    static SoundManager* GetInstance();

    // Preloads the music tracks, then every effect of the catalogue.
    void LoadGameSounds();
    void preLoadMusic(const std::string& file);
    void preLoadWave(const std::string& file);

    // A new track replaces the playing one.
    void playMusic(const std::string& file, bool loop, int kind);
    void pauseMusic();
    void stopMusic();  // the track stays loaded for a replay
    // Kind 0 resumes while music is on, kinds 1 and 2 while sound effects are on, others never.
    void resumeMusic(int kind);
    bool isPlayerMusic();

    // Returns the effect's id, or 0 when nothing plays (sound effects off, or an unplayable file).
    // The effects volume is shared, so kind 1 also lowers the effects already playing.
    unsigned playWave(const std::string& file, bool loop, int kind);
    void stopWave(unsigned id);
    void resumeWave(unsigned id);  // only while sound effects are on
    void stopAllWave();
    void resumeAllWave();          // only while sound effects are on

    // Applies the profile's volumes to both channels.
    void setVolume();
    // Unloads every effect preloaded through preLoadWave.
    void unLoadWaves();

    const std::set<std::string>& getPreloadedWaves() const { return preloadedWaves; }
    unsigned getLastWaveId() const { return lastWaveId; }

    static SoundManager* m_pInstance;

private:
    SoundManager() = default;
    bool init();

    std::set<std::string> preloadedWaves;
    unsigned lastWaveId = 0;
};
