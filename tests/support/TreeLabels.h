#pragma once

// Reading a tree dump (zestrel --dump-tree) as text. Header-only: several test programs include it.
#include <regex>
#include <string>

// The text of the first label named name in the dump, or "" when there is none.
inline std::string labelIn(const std::string& tree, const std::string& name)
{
    const size_t at = tree.find("\"name\": \"" + name + "\"");
    if (at == std::string::npos)
        return "";
    std::smatch match;
    const std::string rest = tree.substr(at, 600);
    return std::regex_search(rest, match, std::regex("\"text\": \"([^\"]*)\"")) ? match[1].str() : "";
}
