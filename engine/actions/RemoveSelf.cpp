/*
 * Detaches the target from its parent when updated, and does nothing without a target.
 */
#include "engine/actions/RemoveSelf.h"

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ze {

RemoveSelf* RemoveSelf::create(bool cleanup)
{
    return createAndInit<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup)
{
    m_cleanup = cleanup;
    return true;
}

RemoveSelf* RemoveSelf::clone() const
{
    return create(m_cleanup);
}

RemoveSelf* RemoveSelf::reverse() const
{
    // A removal stays a removal, so a sequence that ends with one starts with it when reversed.
    return clone();
}

void RemoveSelf::update(float t)
{
    if (!m_target)
        return;
    RefPtr<RemoveSelf> keep(this);  // the clean-up stops and may release this action
    m_target->removeFromParentAndCleanup(m_cleanup);
}

}  // namespace ze
