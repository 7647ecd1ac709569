#pragma once

#include <string>
#include <string_view>

namespace names {

// The longest name the game may claim; its name box holds no more.
inline constexpr std::size_t maxNameLength = 31;

// Why a name cannot be claimed, or an empty string when it can: 1 to maxNameLength ASCII
// letters and digits. The reason is meant for the client, so it stays short and plain.
std::string nameProblem(std::string_view name);

}  // namespace names
