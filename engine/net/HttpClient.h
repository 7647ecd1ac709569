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

// HTTP GET over libcurl on one worker thread. Completion callbacks run on the main thread, through
// the dispatcher when one is set, else through the main thread's scheduler (a request sent with
// neither fails at once). Every request is bounded by a connect
// time-out, a total time-out and a cap on the body; a larger body is a failure, never truncated.
class HttpClient {
public:
    using Dispatcher = std::function<void(std::function<void()>)>;

    // The environment variable that holds the endpoint when none is set: <APPLICATION ID>_HTTP_BASE_URL.
    static std::string baseUrlVariable();

    static HttpClient* getInstance();
    static void destroyInstance();

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // The endpoint's base address: set here, else the environment variable above. Empty means no
    // endpoint is configured.
    void setBaseUrl(const std::string& url);
    std::string getBaseUrl() const;

    void setTimeouts(long connectMilliseconds, long totalMilliseconds);
    void setMaxBodySize(size_t bytes);
    void setDispatcher(Dispatcher dispatcher);
    // The scheduler whose update runs the callbacks when no dispatcher is set (not retained: it
    // must outlive the client or be replaced first).
    void setScheduler(Scheduler* scheduler);

    // Queues the request; its callback runs exactly once, also on failure (a request still queued
    // or in flight when the client is destroyed is dropped without a callback).
    void send(HttpRequest request);

    // When a client exists: blocks until every request sent so far is answered (its completion
    // handed to the main thread; each is bounded by its time-outs). A fixed-step run, whose game
    // time outpaces the clock, then sees every answer on the frame after the one that asked.
    static void waitForAnswers();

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
    std::condition_variable m_answered;
    size_t m_unanswered = 0;  // queued or in flight
    std::deque<Job> m_queue;
    std::deque<Job> m_dropped;  // requests cut off by the shutdown
    bool m_stopping = false;
    bool m_hasBaseUrl = false;
    std::string m_baseUrl;
    long m_connectMs = 5000;
    long m_totalMs = 15000;
    size_t m_maxBody = 1 << 20;
    Dispatcher m_dispatcher;
    Scheduler* m_scheduler = nullptr;
    std::thread m_worker;
};

}  // namespace ze
