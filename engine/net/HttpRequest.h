#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/HttpResponse.h"

namespace ze {

// One GET. The address is the client's base address followed by path (or url when set), and the
// query pairs, whose keys and values are URL-encoded by the client.
struct HttpRequest {
    std::string path;
    std::string url;
    std::vector<std::pair<std::string, std::string>> query;
    std::function<void(const HttpResponse&)> callback;  // runs on the main thread
};

}  // namespace ze
