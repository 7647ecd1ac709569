/*
 * Makes the target visible when updated and does nothing without a target; reversing it yields a
 * Hide action.
 */
#include "engine/actions/Show.h"

#include "engine/actions/Hide.h"
#include "engine/scene/Node.h"

namespace ze {

Show* Show::create()
{
    return createAndInit<Show>();
}

Show* Show::clone() const
{
    return create();
}

ActionInstant* Show::reverse() const
{
    return Hide::create();
}

void Show::update(float t)
{
    if (m_target)
        m_target->setVisible(true);
}

}  // namespace ze
