/*
 * Opens SDL_mixer's output and closes it again. open() tries the normal driver first and then
 * SDL's "dummy" driver, both through tryOpen, so a machine without a sound device can still count
 * as open. m_open and m_mixInit are tracked apart, so close() undoes only what was done and may be
 * called twice.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "engine/base/Log.h"

namespace ze {

namespace {

constexpr int kFrequency = 44100;
constexpr int kChannels = 2;
// 1024 frames at 44100 Hz are about 23 ms of sound per chunk.
constexpr int kChunkFrames = 1024;
constexpr int kWantedDecoders = MIX_INIT_OGG | MIX_INIT_MP3;

}  // namespace

bool AudioDevice::tryOpen(const char* forcedDriver, std::string& error)
{
    if (forcedDriver)
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
    const bool subsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    if (forcedDriver)
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);  // a later open follows SDL_AUDIODRIVER again
    if (!subsystem) {
        error = SDL_GetError();
        return false;
    }
    // The sample format stays 16-bit signed so that what reaches a driver is predictable.
    if (Mix_OpenAudioDevice(kFrequency, AUDIO_S16SYS, kChannels, kChunkFrames, nullptr,
                            SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
        error = Mix_GetError();
        // Undoes the init above; SDL picks its driver when the audio subsystem starts, so the
        // dummy attempt needs a new start.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    const char* driver = SDL_GetCurrentAudioDriver();
    m_driver = driver ? driver : "";
    return true;
}

bool AudioDevice::open()
{
    if (m_open)
        return true;
    const int decoders = Mix_Init(kWantedDecoders);
    // Set whatever Mix_Init returned, so close() calls Mix_Quit even after a failed open. A
    // missing decoder is logged but does not stop the device from opening.
    m_mixInit = true;
    if ((decoders & kWantedDecoders) != kWantedDecoders)
        log("AudioEngine: %s%s decoding unavailable (%s)", (decoders & MIX_INIT_OGG) ? "" : "OGG ",
            (decoders & MIX_INIT_MP3) ? "" : "MP3 ", Mix_GetError());

    std::string error;
    if (tryOpen(nullptr, error)) {
        m_open = true;
        return true;
    }
    static bool fallbackReported = false;
    if (!fallbackReported) {
        fallbackReported = true;
        log("AudioEngine: no audio device (%s); playing silently on the \"dummy\" driver", error.c_str());
    }
    if (tryOpen("dummy", error)) {
        m_open = true;
        return true;
    }
    log("AudioEngine: the \"dummy\" audio driver failed too (%s); sound is off", error.c_str());
    return false;
}

void AudioDevice::close()
{
    if (m_open) {
        // Shuts down in the reverse of the opening order: device, then subsystem, then decoders.
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        m_open = false;
        m_driver.clear();
    }
    if (m_mixInit) {
        Mix_Quit();
        m_mixInit = false;
    }
}

}  // namespace ze
