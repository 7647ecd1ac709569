/*
 * Sets the target's visibility from the template argument, instantiating both variants here beside
 * update's body.
 */
#include "engine/actions/SetVisible.h"

#include "engine/scene/Node.h"

namespace ze {

template <bool Visible>
void SetVisible<Visible>::update(float t)
{
    if (m_target)
        m_target->setVisible(Visible);
}

template class SetVisible<true>;
template class SetVisible<false>;

}  // namespace ze
