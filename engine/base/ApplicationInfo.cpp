#include "engine/base/ApplicationInfo.h"

#include <cctype>

namespace ze {

namespace {

// A program that never names itself still gets folders and headers of its own kind, apart from
// any application's.
struct Names {
    std::string id = "ze-app";
    std::string displayName = "ze-app";
};

Names& names()
{
    static Names instance;
    return instance;
}

}  // namespace

void ApplicationInfo::set(const std::string& id, const std::string& displayName)
{
    names().id = id;
    names().displayName = displayName.empty() ? id : displayName;
}

const std::string& ApplicationInfo::id()
{
    return names().id;
}

const std::string& ApplicationInfo::displayName()
{
    return names().displayName;
}

std::string ApplicationInfo::environmentPrefix()
{
    std::string prefix;
    for (unsigned char c : names().id)
        prefix.push_back(std::isalnum(c) ? static_cast<char>(std::toupper(c)) : '_');
    return prefix;
}

}  // namespace ze
