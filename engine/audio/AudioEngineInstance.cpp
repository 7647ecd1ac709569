#include "engine/audio/AudioEngine.h"

namespace ze {

namespace {
AudioEngine* s_instance = nullptr;
}

AudioEngine* AudioEngine::getInstance()
{
    if (!s_instance)
        s_instance = new AudioEngine();
    return s_instance;
}

void AudioEngine::destroyInstance()
{
    delete s_instance;
    s_instance = nullptr;
}

bool AudioEngine::init()
{
    return ready() != nullptr;
}

void AudioEngine::useGameTime()
{
    m_gameTime = true;
}

bool AudioEngine::isReady() const
{
    return opened() != nullptr;
}

}  // namespace ze
