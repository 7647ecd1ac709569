/*
 * Feeds the inner action mirrored time, so t = 0.25 reaches it as 0.75, while start and stop pass
 * straight through.
 */
#include "engine/actions/ReverseTime.h"

#include "engine/base/Log.h"

namespace ze {

ReverseTime* ReverseTime::create(FiniteTimeAction* action)
{
    return createAndInit<ReverseTime>(action);
}

bool ReverseTime::init(FiniteTimeAction* action)
{
    if (!action) {
        log("ReverseTime: no action to reverse");
        return false;
    }
    initWithDuration(action->getDuration());
    m_inner = action;
    return true;
}

ReverseTime* ReverseTime::clone() const
{
    return create(m_inner->clone());
}

ReverseTime* ReverseTime::reverse() const
{
    // Mirroring twice gives 1 - (1 - t) = t, so this works even for an inner action whose own
    // reverse() is null. The clone keeps the two from sharing one inner action.
    return create(ReverseTime::create(m_inner->clone()));
}

void ReverseTime::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ReverseTime::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void ReverseTime::update(float t)
{
    m_inner->update(1 - t);
}

}  // namespace ze
