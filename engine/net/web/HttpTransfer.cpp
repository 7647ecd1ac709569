#include "engine/net/HttpTransfer.h"

#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>

namespace ze {

// The browser's fetch, synchronous on the client's worker thread (where blocking is allowed).
// A browser request has one time-out for the whole exchange, connecting included: the total one.
// The body arrives whole, so a body over the cap is refused once it is in, never passed on.
HttpResponse HttpTransfer::get(const std::string& url, const Limits& limits, const std::function<bool()>& stopping)
{
    HttpResponse response;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = static_cast<unsigned long>(limits.totalMs > 0 ? limits.totalMs : 0);
    double started = emscripten_get_now();
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        response.error = "the browser could not start the request";
        return response;
    }
    double elapsed = emscripten_get_now() - started;
    response.responseCode = fetch->status;
    if (stopping()) {
        response.error = "the client stopped";
    } else if (fetch->status == 0) {
        bool timedOut = limits.totalMs > 0 && elapsed >= static_cast<double>(limits.totalMs) - 1;
        std::string reason = fetch->statusText[0] ? fetch->statusText : "the request failed";
        response.error = timedOut ? "timed out: " + reason : reason;
    } else if (static_cast<size_t>(fetch->numBytes) > limits.maxBody) {
        response.error = tooLarge(limits.maxBody);
    } else {
        response.body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
        response.succeeded = response.responseCode >= 200 && response.responseCode < 300;
        if (!response.succeeded)
            response.error = "HTTP status " + std::to_string(response.responseCode);
    }
    emscripten_fetch_close(fetch);
    return response;
}

}  // namespace ze
