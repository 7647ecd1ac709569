#pragma once

#include <atomic>
#include <mutex>
#include <ostream>
#include <string>

#include <httplib.h>

namespace names {

class NameStore;

// The HTTP side of the service: GET /cnw?ch=NAME answers "0" and claims the name when it is
// free, "1" when it is taken, 400 with the reason for a name that breaks the rules, and 404
// for anything else. Every request is logged in one line.
class NameServer {
public:
    NameServer(NameStore& store, std::ostream& log);
    NameServer(const NameServer&) = delete;
    NameServer& operator=(const NameServer&) = delete;

    // The port bound (the chosen one when `port` is 0), or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves on the bound address until stop(); false when the listener broke down.
    bool run();
    // From any thread, also before run() has got going: closes the listener, lets the requests
    // in flight finish and makes run() return.
    void stop();

private:
    void answer(const httplib::Request& request, httplib::Response& response);
    void logRequest(const httplib::Request& request, const httplib::Response& response);

    NameStore& m_store;
    std::ostream& m_log;
    std::mutex m_logMutex;
    httplib::Server m_server;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_listening{false};
    socket_t m_listenSocket = INVALID_SOCKET;  // the one the last bind set up
};

}  // namespace names
