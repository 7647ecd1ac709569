/*
 * Applies update(1) on the first step after each start and ignores later steps until restarted.
 */
#include "engine/actions/ActionInstant.h"

namespace ze {

void ActionInstant::startWithTarget(Node* target)
{
    FiniteTimeAction::startWithTarget(target);
    m_done = false;
}

void ActionInstant::step(float dt)
{
    if (m_done)
        return;
    update(1);
    m_done = true;
}

}  // namespace ze
