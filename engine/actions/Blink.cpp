/*
 * Turns progress into visibility and keeps the visibility found at the start, so that stop can put
 * it back even when cut short.
 */
#include "engine/actions/Blink.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace ze {

Blink* Blink::create(float duration, int times)
{
    return createAndInit<Blink>(duration, times);
}

bool Blink::init(float duration, int times)
{
    // update divides by the count, so zero must not get through.
    if (times <= 0) {
        log("Blink: needs a positive number of blinks, got %d", times);
        return false;
    }
    initWithDuration(duration);
    m_times = times;
    return true;
}

Blink* Blink::clone() const
{
    return create(m_duration, m_times);
}

Blink* Blink::reverse() const
{
    return create(m_duration, m_times);
}

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_originalVisible = target->isVisible();
}

void Blink::stop()
{
    if (m_target)
        m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float t)
{
    if (!m_target)
        return;
    // Each blink is one slice: hidden for its first half, shown for the second.
    float slice = 1.0f / static_cast<float>(m_times);
    // With two blinks a slice is 0.5: t = 0.6 leaves 0.1, hidden; t = 0.8 leaves 0.3, shown.
    float within = std::fmod(t, slice);
    m_target->setVisible(within > slice / 2);
}

}  // namespace ze
