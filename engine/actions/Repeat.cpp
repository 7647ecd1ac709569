/*
 * Maps the repeat's overall time onto rounds of one inner action, which is started and stopped
 * anew for each round. An update first finishes every round whose end has passed, then gives the
 * remaining time to the running one. The round counter and running flag carry the position between
 * updates; starting the repeat only resets them, and the inner action itself starts in the first
 * update.
 */
#include "engine/actions/Repeat.h"

#include "engine/base/Log.h"

namespace ze {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times)
{
    return createAndInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times)
{
    if (!action) {
        log("Repeat: no action to repeat");
        return false;
    }
    m_inner = action;
    m_times = times;
    initWithDuration(action->getDuration() * static_cast<float>(times));
    return true;
}

Repeat* Repeat::clone() const
{
    return create(m_inner->clone(), m_times);
}

Repeat* Repeat::reverse() const
{
    FiniteTimeAction* back = m_inner->reverse();
    // An inner action without a reverse makes the whole repeat irreversible.
    return back ? create(back, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_round = 0;
    m_innerRunning = false;
}

void Repeat::stop()
{
    // Between rounds the inner action has already been stopped, so it is not stopped twice.
    if (m_innerRunning)
        m_inner->stop();
    m_innerRunning = false;
    ActionInterval::stop();
}

void Repeat::update(float t)
{
    if (!m_target)
        return;
    const double round = m_inner->getDuration();
    const double now = static_cast<double>(t) * m_duration;
    while (m_round < m_times) {
        if (!m_innerRunning) {
            m_inner->startWithTarget(m_target);
            m_innerRunning = true;
        }
        // The last round finishes only with the repeat, so that an easing curve's overshoot
        // past the end carries it on.
        bool last = m_round + 1 == m_times;
        // With 3 rounds of 2 s, now = 4.5 finishes the first two, while the third waits for t ==
        // 1. The epsilon lets a time that rounding left just short of a round's end count as
        // reached.
        if (last ? t != 1 : now < (m_round + 1) * round - TIME_EPSILON)
            break;
        m_inner->update(1);
        if (!m_target)
            return;  // the round's last update stopped this repeat
        m_inner->stop();
        m_innerRunning = false;
        ++m_round;
    }
    // In that example (4.5 - 2 * 2) / 2 gives 0.25. A zero-length round gets only its update(1),
    // which avoids a division by zero.
    if (m_innerRunning && round > 0)
        m_inner->update(static_cast<float>((now - m_round * round) / round));
}

}  // namespace ze
