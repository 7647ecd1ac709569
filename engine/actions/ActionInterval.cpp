/*
 * Turns frame times into progress from 0 to 1; with duration 2, a first step of 0.5 applies 0.25.
 */
#include "engine/actions/ActionInterval.h"

namespace ze {

bool ActionInterval::initWithDuration(float duration)
{
    setDuration(duration);
    return true;
}

void ActionInterval::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_done = false;
}

void ActionInterval::step(float dt)
{
    if (m_done)
        return;
    m_elapsed += dt > 0 ? dt : 0;
    // Tested before the division below, so a zero duration finishes here.
    if (m_elapsed >= m_duration - TIME_EPSILON) {
        m_elapsed = m_duration;
        update(1);
        m_done = true;
        return;
    }
    update(static_cast<float>(m_elapsed / m_duration));
}

}  // namespace ze
