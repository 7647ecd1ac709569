/*
 * Answers HTTP requests on a loopback socket so that client tests need no outside network. The
 * constructor is listening before it returns, so base() can be used at once. An acceptor thread
 * gives each connection to a worker, which reads the request head, picks the reply by path and
 * closes the connection. The destructor raises a stop flag that both kinds of thread watch, then
 * joins them all before closing the listener.
 */
#pragma once

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for the client's tests, one thread per
// connection. Routes: /ok echoes the request target, /missing is a 404, /slow answers after
// three seconds, /big sends 5000 bytes with a Content-Length, /bigstream 5000 bytes without.
class LocalHttpServer {
public:
    LocalHttpServer()
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(m_listener, 16);
        // Binding to port 0 lets the system choose a free port; getsockname reads back which one
        // it was.
        socklen_t length = sizeof address;
        ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because the loop uses the listener as soon as it runs.
        m_acceptor = std::thread([this] { acceptLoop(); });
    }
    ~LocalHttpServer()
    {
        // The order matters: once the acceptor is joined nothing can add to m_workers, so the loop
        // below can walk it without a lock. The listener is closed last because the acceptor polls
        // it.
        m_stop = true;
        m_acceptor.join();
        for (std::thread& worker : m_workers)
            worker.join();
        ::close(m_listener);
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(m_port); }

private:
    void acceptLoop()
    {
        while (!m_stop) {
            pollfd waiting{m_listener, POLLIN, 0};
            // The 20 ms limit brings the loop back to check m_stop even when nobody connects.
            if (::poll(&waiting, 1, 20) <= 0)
                continue;
            int connection = ::accept(m_listener, nullptr, nullptr);
            if (connection >= 0)
                m_workers.emplace_back([this, connection] { serve(connection); });
        }
    }

    void serve(int connection)
    {
        std::string request;
        char buffer[4096];
        // Reads up to the blank line that ends the headers; a request body is not waited for.
        while (request.find("\r\n\r\n") == std::string::npos) {
            ssize_t n = ::recv(connection, buffer, sizeof buffer, 0);
            if (n <= 0)
                break;
            request.append(buffer, static_cast<size_t>(n));
        }
        // For "GET /ok?ch=a HTTP/1.1" start is 4, target "/ok?ch=a" and path "/ok". If the peer
        // closed without sending anything, npos + 1 wraps to 0, the path is empty and the 404
        // branch answers.
        size_t start = request.find(' ') + 1;
        std::string target = request.substr(start, request.find(' ', start) - start);
        std::string path = target.substr(0, target.find('?'));
        if (path == "/ok") {
            respond(connection, "200 OK", target, true);
        } else if (path == "/slow") {
            // Sleeps 300 times 10 ms rather than three seconds at once, so the destructor need not
            // wait out the delay.
            for (int i = 0; i < 300 && !m_stop; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            respond(connection, "200 OK", "late", true);
        } else if (path == "/big" || path == "/bigstream") {
            respond(connection, "200 OK", std::string(5000, 'x'), path == "/big");
        } else {
            respond(connection, "404 Not Found", "no such page", true);
        }
        ::close(connection);
    }

    // Without a length the client learns where the body ends from the connection closing.
    // MSG_NOSIGNAL matters because a client that timed out may be gone already, and SIGPIPE would
    // end the whole test program.
    static void respond(int connection, const std::string& status, const std::string& body, bool withLength)
    {
        std::string reply = "HTTP/1.1 " + status + "\r\nConnection: close\r\n";
        if (withLength)
            reply += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        reply += "\r\n" + body;
        ::send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
    }

    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_acceptor;
    // Touched only by the acceptor thread until the destructor has joined it.
    std::vector<std::thread> m_workers;
};
