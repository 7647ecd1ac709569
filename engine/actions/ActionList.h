#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"

namespace ze {

// The children of a variadic create(a, b, c, nullptr): the trailing nullptr of the familiar
// call style ends the list; any other null entry is kept (and refused by the container).
template <typename... Actions>
std::vector<FiniteTimeAction*> actionList(Actions... actions)
{
    std::vector<FiniteTimeAction*> list{static_cast<FiniteTimeAction*>(actions)...};
    if (!list.empty() && !list.back())
        list.pop_back();
    return list;
}

// False (with a log line naming the container) when an entry is null.
bool checkActionList(const std::vector<FiniteTimeAction*>& actions, const char* container);

}  // namespace ze
