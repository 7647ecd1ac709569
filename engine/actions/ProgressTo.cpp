/*
 * Reads the timer's percentage at the start and runs it in a straight line to m_to. Both the start
 * and each update check the target's type, but only the start logs a mismatch, so the log is not
 * filled every frame.
 */
#include "engine/actions/ProgressTo.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"

namespace ze {

namespace {
ProgressTimer* timerOf(Node* target)
{
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // A null target gives null without a log entry.
    if (target && !timer)
        log("ProgressTo: the target (%s) is not a progress timer", target->getTypeName());
    return timer;
}
}  // namespace

ProgressTo* ProgressTo::create(float duration, float percent)
{
    return createAndInit<ProgressTo>(duration, percent);
}

bool ProgressTo::init(float duration, float percent)
{
    initWithDuration(duration);
    m_to = percent;
    return true;
}

ProgressTo* ProgressTo::clone() const
{
    return create(m_duration, m_to);
}

ProgressTo* ProgressTo::reverse() const
{
    log("ProgressTo: reverse() is not supported");
    return nullptr;
}

void ProgressTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    if (ProgressTimer* timer = timerOf(target))
        m_from = timer->getPercentage();
}

void ProgressTo::update(float t)
{
    // From 20 to 80, t = 0.5 gives 50; t is not clamped here.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target))
        timer->setPercentage(m_from + (m_to - m_from) * t);
}

}  // namespace ze
