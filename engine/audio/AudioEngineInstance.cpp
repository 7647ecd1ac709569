/*
 * Creates the single engine on first request, destroys it, and ties its per-frame intake of
 * decoded sounds to a scheduler.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/base/Scheduler.h"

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
    // The scheduled callback holds a pointer to the engine, so it is removed before the engine is
    // deleted.
    if (s_instance)
        s_instance->setScheduler(nullptr);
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

void AudioEngine::setScheduler(Scheduler* scheduler)
{
    // Leaves the old scheduler first, so that only one scheduler runs the update.
    if (m_scheduler)
        m_scheduler->unscheduleUpdate(this);
    m_scheduler = scheduler;
    if (m_scheduler)
        m_scheduler->scheduleUpdate(this, 0, false, [this](float) { processDecodes(); });
}

}  // namespace ze
