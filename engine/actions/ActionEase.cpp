/*
 * Forwards an interval action's progress through a curve to an inner action. The inner action is
 * started and stopped along with the wrapper but is never stepped here: the wrapper's own clock
 * drives it through update().
 */
#include "engine/actions/ActionEase.h"

#include "engine/base/Log.h"

namespace ze {

ActionEase* ActionEase::create(ActionInterval* action, Easing curve, float parameter)
{
    return createAndInit<ActionEase>(action, curve, parameter);
}

bool ActionEase::init(ActionInterval* action, Easing curve, float parameter)
{
    if (!action) {
        log("ActionEase: no action to ease");
        return false;
    }
    // The duration is copied once, so changing the inner action's duration afterwards does not
    // alter the wrapper's timing.
    initWithDuration(action->getDuration());
    m_inner = action;
    m_curve = curve;
    m_parameter = parameter;
    return true;
}

ActionEase* ActionEase::clone() const
{
    return create(m_inner->clone(), m_curve, m_parameter);
}

ActionEase* ActionEase::reverse() const
{
    // An inner action without an inverse yields null, which is passed on.
    ActionInterval* back = m_inner->reverse();
    return back ? create(back, reversedEasing(m_curve), m_parameter) : nullptr;
}

void ActionEase::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void ActionEase::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t)
{
    // The ends are exact whatever the curve's rounding, so eased actions land where they should.
    m_inner->update(t == 1 ? 1 : applyEasing(m_curve, t, m_parameter));
}

}  // namespace ze
