/*
 * Runs ze::HttpClient against a loopback server and checks the addresses it builds, the outcome it
 * reports and the moment its callback runs. A request goes out through send, and the reply comes
 * back when the scheduler given to the client is updated, so most tests drive that scheduler by
 * hand. Exchange wraps this cycle for the tests that poll. The last two tests handle the callback
 * themselves, because there the point is when it runs: inside send without a scheduler, or on the
 * very next update for a client told to wait.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>

#include "LocalHttpServer.h"
#include "engine/base/Scheduler.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"

namespace {

// Sends one request and runs the main thread's scheduler until its callback has run.
struct Exchange {
    std::optional<ze::HttpResponse> response;
    std::thread::id callbackThread;

    // Polls for at most 2000 rounds of 5 ms, about ten seconds plus the updates, so a lost
    // callback fails the test instead of hanging it. The callback stores through this, so the
    // Exchange has to outlive the request. Call it on the thread that should receive the callback,
    // since that thread's id is compared at the end.
    void run(ze::HttpClient& client, ze::HttpRequest request)
    {
        request.callback = [this](const ze::HttpResponse& r) {
            response = r;
            callbackThread = std::this_thread::get_id();
        };
        client.send(std::move(request));
        ze::Scheduler* scheduler = ze::Director::getInstance()->getScheduler();
        for (int i = 0; i < 2000 && !response; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            scheduler->update(0);
        }
        // A failed ASSERT leaves only this function, not the test that called it, which is why
        // callers check response again before reading it.
        ASSERT_TRUE(response) << "the callback never ran";
        EXPECT_EQ(callbackThread, std::this_thread::get_id());
    }
};

}  // namespace

TEST(HttpClient, BuildsAddressesWithEncodedQueries)
{
    struct Case {
        const char* base;
        const char* path;
        std::vector<std::pair<std::string, std::string>> query;
        const char* url;
    };
    // The rows cover how the parts join: a doubled slash between base and path is merged, a
    // missing one is added, and a base that already has a query is continued with & instead of ?.
    // Encoding works on bytes, so the two UTF-8 bytes of ë become %C3%AB, and a space becomes %20,
    // not +.
    const Case cases[] = {
        {"http://h:1", "/cnw", {{"ch", "Zoë & Ann"}}, "http://h:1/cnw?ch=Zo%C3%AB%20%26%20Ann"},
        {"http://h:1/", "/cnw", {{"ch", "a=b?c/d#e+f"}}, "http://h:1/cnw?ch=a%3Db%3Fc%2Fd%23e%2Bf"},
        {"http://h:1/api", "cnw", {{"k", "-._~"}, {"n", "2"}}, "http://h:1/api/cnw?k=-._~&n=2"},
        {"http://h:1/x?v=1", "", {{"ch", "\r\n"}}, "http://h:1/x?v=1&ch=%0D%0A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ze::HttpClient::buildUrl(c.base, c.path, c.query), c.url);
}

TEST(HttpClient, ReportsEachOutcomeOnTheMainThread)
{
    // Declared before the client so that it is destroyed after it; the server still exists while
    // the client shuts down.
    LocalHttpServer server;
    struct Case {
        const char* path;
        bool succeeded;
        long code;
        const char* body;
        const char* error;  // part of the error text
    };
    // A failure can still carry a status: an oversized reply keeps its 200 but loses its body,
    // while a time-out has code 0. /bigstream announces no length, so there the limit can only be
    // noticed from the bytes received.
    const Case cases[] = {
        {"/ok", true, 200, "/ok?ch=a%20b%26c", ""},
        {"/missing", false, 404, "no such page", "404"},
        {"/slow", false, 0, "", "timed out"},
        {"/big", false, 200, "", "larger than 1000 bytes"},
        {"/bigstream", false, 200, "", "larger than 1000 bytes"},
    };
    ze::HttpClient client;
    client.setScheduler(ze::Director::getInstance()->getScheduler());
    client.setBaseUrl(server.base());
    client.setTimeouts(1000, 400);
    // Below the 5000 bytes of the two big routes and well above the other bodies, so only those
    // two rows hit the limit.
    client.setMaxBodySize(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Exchange exchange;
        ze::HttpRequest request;
        request.path = c.path;
        request.query = {{"ch", "a b&c"}};
        exchange.run(client, request);
        ASSERT_TRUE(exchange.response);
        const ze::HttpResponse& response = *exchange.response;
        EXPECT_EQ(response.succeeded, c.succeeded);
        EXPECT_EQ(response.responseCode, c.code);
        EXPECT_EQ(response.body, c.body);
        EXPECT_NE(response.error.find(c.error), std::string::npos) << response.error;
    }
}

TEST(HttpClient, RefusesRequestsWithoutAnUsableAddress)
{
    ze::HttpClient client;
    client.setScheduler(ze::Director::getInstance()->getScheduler());
    client.setBaseUrl("");
    // An empty url leaves the address to base and path, and with an empty base only "/cnw"
    // remains, which names no host. The other two are complete addresses with schemes the client
    // must refuse.
    for (const char* url : {"", "ftp://127.0.0.1/x", "file:///etc/passwd"}) {
        SCOPED_TRACE(url);
        Exchange exchange;
        ze::HttpRequest request;
        request.url = url;
        request.path = "/cnw";
        exchange.run(client, request);
        ASSERT_TRUE(exchange.response);
        EXPECT_FALSE(exchange.response->succeeded);
        EXPECT_FALSE(exchange.response->error.empty());
        EXPECT_TRUE(exchange.response->body.empty());
    }
}

TEST(HttpClient, FailsAtOnceWithNoWayBackToTheMainThread)
{
    LocalHttpServer server;
    ze::HttpClient client;
    // No scheduler is set and none is updated below, so the callback can only have run inside
    // send.
    client.setBaseUrl(server.base());
    std::optional<ze::HttpResponse> response;
    ze::HttpRequest request;
    request.path = "/ok";
    request.callback = [&response](const ze::HttpResponse& r) { response = r; };
    client.send(std::move(request));
    ASSERT_TRUE(response) << "the callback must run before send returns";
    EXPECT_FALSE(response->succeeded);
    EXPECT_NE(response->error.find("scheduler"), std::string::npos) << response->error;
}

TEST(HttpClient, AWaitingClientHandsEveryReplyToTheFirstUpdateAfterSending)
{
    LocalHttpServer server;
    ze::HttpClient client;
    ze::Scheduler* scheduler = ze::Director::getInstance()->getScheduler();
    client.setScheduler(scheduler);
    client.setBaseUrl(server.base());
    client.setTimeouts(1000, 400);
    client.setWaitForReplies(true);
    // A fast answer, a time-out and a refused connection: however long each exchange takes, its
    // callback is due on the next update and not before.
    for (const char* path : {"/ok", "/slow", "/refused"}) {
        SCOPED_TRACE(path);
        std::optional<ze::HttpResponse> response;
        ze::HttpRequest request;
        // A full url takes the place of base and path; nothing is expected to listen on port 1, so
        // the connection fails.
        if (std::string(path) == "/refused")
            request.url = "http://127.0.0.1:1/refused";
        else
            request.path = path;
        request.callback = [&response](const ze::HttpResponse& r) { response = r; };
        client.send(std::move(request));
        EXPECT_FALSE(response) << "a callback runs on the main thread's update, not inside send";
        // There is no polling here as in Exchange::run: this single update has to deliver the
        // reply, even for /slow.
        scheduler->update(0);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->succeeded, std::string(path) == "/ok") << response->error;
    }
}
