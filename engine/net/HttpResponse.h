#pragma once

#include <string>

namespace ze {

// The outcome of one request. succeeded means the exchange completed with a 2xx status; a
// transport failure leaves responseCode 0, an HTTP error status keeps its code and body, and a
// body over the cap keeps the code but no body.
struct HttpResponse {
    bool succeeded = false;
    long responseCode = 0;
    std::string body;
    std::string error;  // empty when succeeded
    std::string url;    // the address asked for
};

}  // namespace ze
