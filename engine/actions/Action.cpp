/*
 * Keeps an action's target binding: stop() clears only the current target, so the original still
 * identifies where it ran.
 */
#include "engine/actions/Action.h"

#include "engine/base/Log.h"

namespace ze {

void Action::startWithTarget(Node* target)
{
    m_target = target;
    m_originalTarget = target;
}

std::nullptr_t Action::noReverse(const char* actionName)
{
    log("%s: reverse() is not supported", actionName);
    return nullptr;
}

void Action::stop()
{
    m_target = nullptr;
}

}  // namespace ze
