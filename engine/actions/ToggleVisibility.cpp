/*
 * Inverts whatever visibility the target has when update runs, so a second update flips it back;
 * clone and reverse both make another toggle.
 */
#include "engine/actions/ToggleVisibility.h"

#include "engine/scene/Node.h"

namespace ze {

ToggleVisibility* ToggleVisibility::create()
{
    return createAndInit<ToggleVisibility>();
}

ToggleVisibility* ToggleVisibility::clone() const
{
    return create();
}

ToggleVisibility* ToggleVisibility::reverse() const
{
    return create();
}

void ToggleVisibility::update(float t)
{
    if (m_target)
        m_target->setVisible(!m_target->isVisible());
}

}  // namespace ze
