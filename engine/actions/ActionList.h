#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "engine/actions/FiniteTimeAction.h"

namespace ze {

// The children of a variadic create(a, b, c, nullptr), gathered on the stack.
template <typename... Actions>
std::array<FiniteTimeAction*, sizeof...(Actions)> actionList(Actions... actions)
{
    return {static_cast<FiniteTimeAction*>(actions)...};
}

// The trailing nullptr of the familiar call style ends the list; any other null entry is
// kept (and refused by the container).
template <size_t N>
std::span<FiniteTimeAction* const> withoutEndMark(const std::array<FiniteTimeAction*, N>& list)
{
    return {list.data(), N > 0 && !list[N - 1] ? N - 1 : N};
}

// False (with a log line naming the container) when an entry is null.
bool checkActionList(std::span<FiniteTimeAction* const> actions, const char* container);

}  // namespace ze
