#pragma once

#include <string>

namespace ze {

// Who the running program is, as the engine names it on disk and on the wire: the data folder,
// the settings store's header, the HTTP user agent and the environment's setting prefix all
// come from here. The application sets it once at start, before it uses any of those.
class ApplicationInfo {
public:
    // id: the lower-case word for files and folders ("mygame"); displayName: the name people
    // see ("My Game"). An empty displayName repeats the id.
    static void set(const std::string& id, const std::string& displayName = {});

    static const std::string& id();
    static const std::string& displayName();
    // The id in capitals, the prefix of the environment variables the engine reads.
    static std::string environmentPrefix();
};

}  // namespace ze
