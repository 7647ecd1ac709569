/*
 * Hides the target in a single update; it has no settings, so clone and reverse just create new
 * actions.
 */
#include "engine/actions/Hide.h"

#include "engine/actions/Show.h"
#include "engine/scene/Node.h"

namespace ze {

Hide* Hide::create()
{
    return createAndInit<Hide>();
}

Hide* Hide::clone() const
{
    return create();
}

ActionInstant* Hide::reverse() const
{
    return Show::create();
}

void Hide::update(float t)
{
    if (m_target)
        m_target->setVisible(false);
}

}  // namespace ze
