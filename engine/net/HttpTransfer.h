#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "engine/net/HttpResponse.h"

namespace ze {

// One GET as the platform carries it out (libcurl on the desktop, the browser's fetch on the
// web), on the HTTP client's worker thread. The connect and total time-outs and the cap on the
// body bound it; a larger body is a failure, never truncated.
class HttpTransfer {
public:
    struct Limits {
        long connectMs;
        long totalMs;
        size_t maxBody;
    };
    // stopping is asked now and then while the transfer runs; true ends it as a failure.
    static HttpResponse get(const std::string& url, const Limits& limits, const std::function<bool()>& stopping);

    static std::string tooLarge(size_t cap) { return "the response body is larger than " + std::to_string(cap) + " bytes"; }
};

}  // namespace ze
