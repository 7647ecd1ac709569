/*
 * Checks a container's children, stopping at the first null and logging its position counted from
 * 1; an empty list passes.
 */
#include "engine/actions/ActionList.h"

#include "engine/base/Log.h"

namespace ze {

bool checkActionList(std::span<FiniteTimeAction* const> actions, const char* container)
{
    for (size_t i = 0; i < actions.size(); ++i) {
        if (!actions[i]) {
            log("%s: action %zu of %zu is null", container, i + 1, actions.size());
            return false;
        }
    }
    return true;
}

}  // namespace ze
