/*
 * Runs GET requests one after another on a worker thread and passes each answer on through a
 * dispatcher or the main-thread scheduler. send() copies the current settings into a Job and
 * queues it; run() takes jobs in order, perform() does the transfer and deliver() hands over the
 * callback. m_mutex guards the settings, queue, stop flag and count of unanswered jobs, and is not
 * held during a transfer or a callback. A job holds a reference to its scheduler until its
 * callback has run or the destructor drops it.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <iterator>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/base/ApplicationInfo.h"
#include "engine/net/HttpTransfer.h"

namespace ze {

namespace {

HttpClient* g_client = nullptr;

}  // namespace

// g_client has no lock of its own, so creating and destroying the client must not overlap with
// other uses.
HttpClient* HttpClient::getInstance()
{
    if (!g_client)
        g_client = new HttpClient();
    return g_client;
}

void HttpClient::destroyInstance()
{
    delete g_client;
    g_client = nullptr;
}

HttpClient::HttpClient()
{
    // Started in the body, when all members run() touches have been constructed.
    m_worker = std::thread([this] { run(); });
}

HttpClient::~HttpClient()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
        // Jobs still waiting are dropped: their callbacks are not called, but their scheduler
        // references must still be given back below.
        std::move(m_queue.begin(), m_queue.end(), std::back_inserter(m_dropped));
        m_queue.clear();
    }
    // Has to precede the join, or a worker asleep on an empty queue would not notice m_stopping.
    m_wake.notify_all();
    m_worker.join();
    // Once the worker has been joined nothing else adds to m_dropped, so no lock is needed.
    for (Job& job : m_dropped) {
        if (job.scheduler)
            job.scheduler->release();
    }
}

void HttpClient::setBaseUrl(const std::string& url)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_baseUrl = url;
    // A separate flag lets an explicitly set empty address still override the environment
    // variable.
    m_hasBaseUrl = true;
}

std::string HttpClient::getBaseUrl() const
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_hasBaseUrl)
            return m_baseUrl;
    }
    const char* fromEnvironment = std::getenv(baseUrlVariable().c_str());
    return fromEnvironment ? fromEnvironment : "";
}

void HttpClient::setTimeouts(long connectMilliseconds, long totalMilliseconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Zero and negative limits become 1 ms, so the transfer gets a positive one.
    m_connectMs = connectMilliseconds > 0 ? connectMilliseconds : 1;
    m_totalMs = totalMilliseconds > 0 ? totalMilliseconds : 1;
}

void HttpClient::setMaxBodySize(size_t bytes)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_maxBody = bytes;
}

std::string HttpClient::baseUrlVariable()
{
    return ApplicationInfo::environmentPrefix() + "_HTTP_BASE_URL";
}

void HttpClient::setScheduler(Scheduler* scheduler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_scheduler = scheduler;
}

void HttpClient::setDispatcher(Dispatcher dispatcher)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_dispatcher = std::move(dispatcher);
}

std::string HttpClient::urlEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // unsigned char keeps the table index within 0 to 15 for bytes from 0x80 up. A space (0x20)
    // becomes "%20".
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
                          c == '_' || c == '~';
        if (unreserved) {
            out.push_back(static_cast<char>(c));
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::string HttpClient::buildUrl(const std::string& base, const std::string& path,
                                 const std::vector<std::pair<std::string, std::string>>& query)
{
    std::string url = base;
    if (!path.empty()) {
        // Leaves one slash at the joint: "base/" with "/a" and "base" with "a" both give "base/a".
        // An empty base with "a" gives "/a", which perform() then recognises as a missing address.
        bool baseSlash = !url.empty() && url.back() == '/';
        bool pathSlash = path.front() == '/';
        if (baseSlash && pathSlash)
            url.pop_back();
        else if (!baseSlash && !pathSlash)
            url.push_back('/');
        url += path;
    }
    // A base or path that already carries a query is extended with '&'.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    for (const auto& [key, value] : query) {
        url.push_back(separator);
        url += urlEncode(key) + "=" + urlEncode(value);
        separator = '&';
    }
    return url;
}

void HttpClient::send(HttpRequest request)
{
    Job job;
    // A full url in the request replaces both base and path. This must come before the move below,
    // which takes the request's strings away.
    job.url = buildUrl(request.url.empty() ? getBaseUrl() : request.url, request.url.empty() ? request.path : std::string(),
                       request.query);
    job.request = std::move(request);
    {
        // The job keeps these values, so later setter calls affect only later requests.
        std::lock_guard<std::mutex> lock(m_mutex);
        job.connectMs = m_connectMs;
        job.totalMs = m_totalMs;
        job.maxBody = m_maxBody;
        job.dispatcher = m_dispatcher;
        // A dispatcher takes precedence, so a job carries one or the other, never both.
        if (!job.dispatcher)
            job.scheduler = m_scheduler;
    }
    if (!job.dispatcher && !job.scheduler) {
        log("HttpClient: GET %s not sent: no main-thread scheduler or dispatcher is set", job.url.c_str());
        HttpResponse response;
        response.url = job.url;
        response.error = "no main-thread scheduler or dispatcher is set";
        // Here the callback runs on the caller's thread, before send() returns.
        if (job.request.callback)
            job.request.callback(response);
        return;
    }
    // Taken before the worker can see the job, because the completion may release it as soon as it
    // is queued.
    if (job.scheduler)
        job.scheduler->retain();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_queue.push_back(std::move(job));
        // Counted under the same lock as the push, so the worker cannot subtract the job before it
        // was added.
        ++m_unanswered;
    }
    m_wake.notify_one();
}

void HttpClient::waitForAnswers()
{
    if (!g_client)
        return;
    std::unique_lock<std::mutex> lock(g_client->m_mutex);
    // An answer counts once it has been handed to the dispatcher or scheduler; its callback may
    // still be pending.
    g_client->m_answered.wait(lock, [] { return g_client->m_unanswered == 0 || g_client->m_stopping; });
}

void HttpClient::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The condition covers spurious wake-ups and a job queued before the wait began.
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_stopping)
                return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        HttpResponse response = perform(job);
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // The client was stopped during the transfer: the response is discarded and the job
            // left for the destructor, which releases its scheduler.
            if (m_stopping) {
                m_dropped.push_back(std::move(job));
                return;
            }
        }
        // Comes before the count goes down, so that waitForAnswers() does not return ahead of the
        // hand-over.
        deliver(std::move(job), std::move(response));
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            --m_unanswered;
        }
        m_answered.notify_all();
    }
}

HttpResponse HttpClient::perform(const Job& job)
{
    HttpResponse response;
    response.url = job.url;
    bool hasAddress = job.url.rfind("http://", 0) == 0 || job.url.rfind("https://", 0) == 0;
    if (!hasAddress) {
        // With no base address, buildUrl() yields an empty text or one starting with '/' or '?',
        // which gets its own message.
        response.error = job.url.empty() || job.url.front() == '/' || job.url.front() == '?' ? "no endpoint address is configured"
                                                                                               : "only http and https addresses are allowed";
        return response;
    }
    // The lambda lets the transfer ask whether to stop. It locks m_mutex, so perform() must be
    // called without holding it.
    response = HttpTransfer::get(job.url, {job.connectMs, job.totalMs, job.maxBody}, [this] {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_stopping;
    });
    // The assignment above replaced the whole response, including the url set at the start.
    response.url = job.url;
    if (!response.succeeded)
        log("HttpClient: GET %s failed: %s", job.url.c_str(), response.error.c_str());
    return response;
}

void HttpClient::deliver(Job job, HttpResponse response)
{
    Scheduler* scheduler = job.scheduler;
    // Owns the callback and response, since job ends with this function while the completion may
    // run later.
    auto completion = [callback = std::move(job.request.callback), response = std::move(response), scheduler]() {
        if (callback)
            callback(response);
        // Released after the callback, so the scheduler stays referenced while the callback runs.
        if (scheduler)
            scheduler->release();
    };
    if (job.dispatcher)
        job.dispatcher(std::move(completion));
    else if (scheduler)
        scheduler->performFunctionInMainThread(std::move(completion));
}

}  // namespace ze
