/*
 * Adds up frame times and restarts the inner action whenever a round's duration is reached. The
 * last update of a round may stop this action, so step gives up as soon as nextRound reports that.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Log.h"

namespace ze {

RepeatForever* RepeatForever::create(FiniteTimeAction* action)
{
    return createAndInit<RepeatForever>(action);
}

bool RepeatForever::init(FiniteTimeAction* action)
{
    if (!action) {
        log("RepeatForever: no action to repeat");
        return false;
    }
    m_inner = action;
    return true;
}

RepeatForever* RepeatForever::clone() const
{
    return create(m_inner->clone());
}

RepeatForever* RepeatForever::reverse() const
{
    FiniteTimeAction* back = m_inner->reverse();
    return back ? create(back) : nullptr;
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_roundElapsed = 0;
    m_inner->startWithTarget(target);
}

void RepeatForever::stop()
{
    // Without a target the action is not running, so its inner action is left alone.
    if (m_target)
        m_inner->stop();
    Action::stop();
}

bool RepeatForever::nextRound()
{
    m_inner->update(1);
    if (!m_target)
        return false;
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    return true;
}

void RepeatForever::step(float dt)
{
    if (!m_target)
        return;
    const double round = m_inner->getDuration();
    // Handled apart because a zero-length round would keep the loop below from ending.
    if (round <= FiniteTimeAction::TIME_EPSILON) {
        nextRound();  // an instant round: once per frame
        return;
    }
    // Negative frame times count as zero, so a round never runs backwards.
    m_roundElapsed += dt > 0 ? dt : 0;
    while (m_roundElapsed >= round - FiniteTimeAction::TIME_EPSILON) {
        if (!nextRound())
            return;
        // With a round of 0.5 and 1.2 elapsed, two rounds end and 0.2 remains, so the inner action
        // is updated at 0.4. A round ended within the epsilon before its time would leave a
        // negative rest, hence the 0.
        m_roundElapsed = m_roundElapsed > round ? m_roundElapsed - round : 0;
    }
    m_inner->update(static_cast<float>(m_roundElapsed / round));
}

}  // namespace ze
