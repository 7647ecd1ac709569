#pragma once

#include <functional>
#include <string>

namespace ze {
struct HttpResponse;
}

// The name-check service as the game asks it: GET <endpoint>/cnw?ch=NAME through the engine's
// HTTP client, answered on the main thread. The endpoint is a setting: the command line's
// address, else the settings store's kStoreKey, else the platform's default.
class NameCheck {
public:
    static constexpr const char* kStoreKey = "namesUrl";
    static constexpr const char* kPath = "/cnw";
    static constexpr const char* kQueryKey = "ch";
    // Bounds that keep a slow or broken service from holding the player up for long.
    static constexpr long kConnectMilliseconds = 2000;
    static constexpr long kTotalMilliseconds = 5000;
    static constexpr size_t kMaxBodyBytes = 4096;

    // Points the client at the endpoint (see above) and returns the address chosen ("" for none).
    static std::string configure(const std::string& commandLine, const std::string& platformDefault);
    // Sends the check of name; done runs once on the main thread, also when the request failed.
    // Sending needs a running director (its scheduler carries the answer back).
    static void send(const std::string& name, std::function<void(const ze::HttpResponse&)> done);
    // True only when the service answered (a 2xx status) with a body holding the character '1'.
    // An error status carries an explanation, not an answer, so like a failed request it rejects
    // nothing.
    static bool rejects(const ze::HttpResponse& response);
    // Ends the client's worker; a request still in flight is dropped without its callback.
    static void shutDown();
};
