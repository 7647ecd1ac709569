#pragma once

#include <string>

namespace ze {

// The SDL audio subsystem and the SDL_mixer output opened on it. Tries the driver SDL picks (or
// the one named by SDL_AUDIODRIVER) and, when that cannot open, SDL's silent "dummy" driver, so
// that the engine behaves the same with or without sound hardware. Used by AudioEngine only.
class AudioDevice {
public:
    AudioDevice() = default;
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    ~AudioDevice() { close(); }

    // True when an output is open (the real one or the fallback).
    bool open();
    void close();
    bool isOpen() const { return m_open; }
    const std::string& driverName() const { return m_driver; }

private:
    // forcedDriver null: SDL's own choice; otherwise that driver regardless of SDL_AUDIODRIVER.
    bool tryOpen(const char* forcedDriver, std::string& error);

    bool m_open = false;
    bool m_mixInit = false;
    std::string m_driver;
};

}  // namespace ze
