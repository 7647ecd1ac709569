#include "NameServer.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include <sys/socket.h>

#include "NameRules.h"
#include "NameStore.h"

namespace names {

namespace {

const char* const nameKey = "ch";

// Idle keep-alive connections hold up a shutdown; the game asks once per name anyway.
constexpr time_t keepAliveSeconds = 1;

// Names and bodies reach the log from the network: keep each entry on its line and short.
std::string printable(const std::string& text)
{
    constexpr std::size_t longest = 64;
    std::string out;
    for (std::size_t i = 0; i < text.size() && i < longest; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", c);
            out += escaped;
        }
    }
    if (text.size() > longest)
        out += "...";
    return out;
}

void reply(httplib::Response& response, int status, const std::string& body)
{
    response.status = status;
    response.set_content(body, "text/plain");
}

}  // namespace

NameServer::NameServer(NameStore& store, std::ostream& log) : m_store(store), m_log(log)
{
    // Without SO_REUSEPORT (which the library sets by default) a second server on a busy port
    // fails to start instead of silently sharing the port's traffic.
    m_server.set_socket_options([this](socket_t sock) {
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        m_listenSocket = sock;
    });
    m_server.set_keep_alive_timeout(keepAliveSeconds);
    m_server.Get("/cnw", [this](const httplib::Request& request, httplib::Response& response) {
        answer(request, response);
    });
    m_server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
        if (response.body.empty())
            reply(response, response.status, response.status == 404 ? "not found" : "error");
    });
    m_server.set_logger([this](const httplib::Request& request, const httplib::Response& response) {
        logRequest(request, response);
    });
}

int NameServer::bind(const std::string& host, int port)
{
    const int bound = port == 0 ? m_server.bind_to_any_port(host) : (m_server.bind_to_port(host, port) ? port : -1);
    // The library listens with a backlog of 5, so a burst of players connecting at once loses
    // connections to second-long SYN retries; listening again on the socket widens the queue.
    if (bound > 0 && listen(m_listenSocket, SOMAXCONN) != 0)
        m_log << "cannot widen the listen queue: " << std::strerror(errno) << std::endl;
    return bound;
}

bool NameServer::run()
{
    // Paired with stop(): whichever of the two flags is set second sees the other one, so a stop
    // that comes before the listener is up is never lost.
    m_listening = true;
    bool ok = true;
    if (!m_stopRequested)
        ok = m_server.listen_after_bind();
    m_listening = false;
    return ok;
}

void NameServer::stop()
{
    m_stopRequested = true;
    while (m_listening && !m_server.is_running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    m_server.stop();
}

void NameServer::answer(const httplib::Request& request, httplib::Response& response)
{
    const std::size_t count = request.get_param_value_count(nameKey);
    if (count == 0)
        return reply(response, 400, "the name (ch) is missing");
    if (count > 1)
        return reply(response, 400, "more than one name (ch) was given");
    const std::string name = request.get_param_value(nameKey);
    if (const std::string problem = nameProblem(name); !problem.empty())
        return reply(response, 400, problem);

    const NameStore::Claim claim = m_store.claim(name);
    switch (claim.outcome) {
    case NameStore::Outcome::Claimed:
        return reply(response, 200, "0");
    case NameStore::Outcome::Taken:
        return reply(response, 200, "1");
    case NameStore::Outcome::Failed:
        break;
    }
    {
        std::lock_guard lock(m_logMutex);
        m_log << "name store failed for \"" << printable(name) << "\": " << claim.error << std::endl;
    }
    reply(response, 500, "the name store failed");
}

void NameServer::logRequest(const httplib::Request& request, const httplib::Response& response)
{
    const bool named = request.has_param(nameKey);
    std::lock_guard lock(m_logMutex);
    m_log << request.method << ' ' << printable(request.path) << " name="
          << (named ? '"' + printable(request.get_param_value(nameKey)) + '"' : std::string("-"))
          << " answer=\"" << printable(response.body) << "\" status=" << response.status << std::endl;
}

}  // namespace names
