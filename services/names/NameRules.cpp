#include "NameRules.h"

#include <algorithm>

namespace names {

namespace {

// Locale-independent on purpose: std::isalnum would accept letters of the C library's locale.
bool isAsciiLetterOrDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string nameProblem(std::string_view name)
{
    if (name.empty())
        return "the name is empty";
    if (name.size() > maxNameLength)
        return "the name is longer than " + std::to_string(maxNameLength) + " characters";
    if (!std::all_of(name.begin(), name.end(), isAsciiLetterOrDigit))
        return "the name may hold only the letters A-Z, a-z and the digits 0-9";
    return {};
}

}  // namespace names
