/*
 * Reuses the ProgressTo run but replaces the start value read from the timer with a given one.
 */
#include "engine/actions/ProgressFromTo.h"

namespace ze {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent)
{
    return createAndInit<ProgressFromTo>(duration, fromPercent, toPercent);
}

bool ProgressFromTo::init(float duration, float fromPercent, float toPercent)
{
    ProgressTo::init(duration, toPercent);
    m_start = fromPercent;
    return true;
}

ProgressFromTo* ProgressFromTo::clone() const
{
    return create(m_duration, m_start, m_to);
}

ProgressFromTo* ProgressFromTo::reverse() const
{
    // The ends swap: a run from 20 to 80 becomes one from 80 to 20.
    return create(m_duration, m_to, m_start);
}

void ProgressFromTo::startWithTarget(Node* target)
{
    ProgressTo::startWithTarget(target);
    // Has to follow the base start, which sets m_from to the timer's current percentage.
    m_from = m_start;
}

}  // namespace ze
