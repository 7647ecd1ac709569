#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/base/Scheduler.h"
#include "engine/net/HttpRequest.h"

namespace ze {

// HTTP GET over libcurl on one worker thread. Completion callbacks run on the main thread (the
// director's scheduler unless another dispatcher is set). Every request is bounded by a connect
// time-out, a total time-out and a cap on the body; a larger body is a failure, never truncated.
class HttpClient {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;

    static constexpr const char* kBaseUrlKey = "httpBaseUrl";       // settings-store key
    static constexpr const char* kBaseUrlEnv = "ZESTREL_HTTP_BASE_URL";

    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The endpoint's base address: set here, else the environment variable above, else the
    // settings store's value under kBaseUrlKey. Empty means no endpoint is configured.
    void setBaseUrl(const std::string& url);
    std::string getBaseUrl() const;

    void setTimeouts(long connectMilliseconds, long totalMilliseconds);
    void setMaxBodySize(size_t bytes);
    void setDispatcher(Dispatcher dispatcher);

    // Queues the request; its callback runs exactly once, also on failure (a request still queued
    // or in flight when the client is destroyed is dropped without a callback).
    void send(HttpRequest request);

    // base + path + "?" + encoded query.
    static std::string buildUrl(const std::string& base, const std::string& path,
                                const std::vector<std::pair<std::string, std::string>>& query);
    static std::string urlEncode(const std::string& text);

private:
    struct Job {
        HttpRequest request;
        std::string url;
        long connectMs;
        long totalMs;
        size_t maxBody;
        Dispatcher dispatcher;
        // Retained on the main thread at send time and released there by the completion (or by
        // the destructor for a dropped request): Ref counts are not thread-safe.
        Scheduler* scheduler = nullptr;
    };
    void run();
    HttpResponse perform(const Job& job);
    void deliver(Job job, HttpResponse response);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::deque<Job> m_dropped;  // requests cut off by the shutdown
    bool m_stopping = false;
    bool m_hasBaseUrl = false;
    std::string m_baseUrl;
    long m_connectMs = 5000;
    long m_totalMs = 15000;
    size_t m_maxBody = 1 << 20;
    Dispatcher m_dispatcher;
    std::thread m_worker;
};

}  // namespace ze
