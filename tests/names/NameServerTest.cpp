/*
 * Drives the name server over real HTTP on the loopback address and checks its answers, its log
 * lines and how it stops. The fixture opens a store in a fresh directory, binds a server to it and
 * runs that server on a second thread, while the tests send requests through get(). Asking for a
 * valid name also claims it, so the order of requests within a test matters. The server thread
 * writes to m_log, so a test has to call stopServer() before it reads the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <latch>
#include <sstream>
#include <thread>
#include <vector>

#include <httplib.h>

#include "NameServer.h"
#include "NameStore.h"
#include "TempDir.h"

namespace {

using names::NameServer;
using names::NameStore;

// A server on a free loopback port, serving from its own thread for the length of a test.
class NameServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store comes first because the server is built on a reference to it. Binding before
        // the thread starts means the port is known, and a failed bind is reported, before a
        // request is made. Port 0 lets the system pick a free one.
        std::string error;
        m_store = NameStore::open(m_dir.path("names.db"), error);
        ASSERT_NE(m_store, nullptr) << error;
        m_server = std::make_unique<NameServer>(*m_store, m_log);
        m_port = m_server->bind("127.0.0.1", 0);
        ASSERT_GT(m_port, 0);
        m_serving = std::thread([this] { m_server->run(); });
    }

    void TearDown() override { stopServer(); }

    // After this every request has been answered and logged.
    void stopServer()
    {
        // After the join the thread is no longer joinable, so TearDown() may call this again after
        // a test has done so. The check also covers a SetUp() that failed before the thread was
        // started, when m_server may still be null.
        if (m_serving.joinable()) {
            m_server->stop();
            m_serving.join();
        }
    }

    // The result converts to false when no HTTP answer came back at all, so callers assert it
    // before they read the status or body.
    httplib::Result get(const std::string& target)
    {
        httplib::Client client("127.0.0.1", m_port);
        return client.Get(target);
    }

    // Members are destroyed from the bottom up, so the server goes before the store and the log it
    // refers to, and the directory with the database file goes last.
    TempDir m_dir;
    std::ostringstream m_log;
    std::unique_ptr<NameStore> m_store;
    std::unique_ptr<NameServer> m_server;
    int m_port = -1;
    std::thread m_serving;
};

TEST_F(NameServerTest, AnswersZeroForAFreeNameAndOneOnceItIsTaken)
{
    auto first = get("/cnw?ch=Melon");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->status, 200);
    EXPECT_EQ(first->body, "0");
    EXPECT_EQ(first->get_header_value("Content-Type"), "text/plain");

    // The same request again: the first one took the name, so the answer changes from "0" to "1".
    auto second = get("/cnw?ch=Melon");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->status, 200);
    EXPECT_EQ(second->body, "1");

    auto other = get("/cnw?ch=Melon2");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->body, "0");
}

struct BadRequest {
    std::string target;
    int status;
    const char* reason;  // a word of the body
};

TEST_F(NameServerTest, RejectsMalformedNamesAndUnknownPaths)
{
    // Besides plain bad input, the rows cover names that are harmless until decoded: "+" and %20
    // stand for a space, %00 for a NUL and %2F for a slash. The path rows show that the match is
    // exact, in case as well as in length.
    const BadRequest cases[] = {
        {"/cnw", 400, "missing"},
        {"/cnw?name=Pear", 400, "missing"},
        {"/cnw?ch=", 400, "empty"},
        {"/cnw?ch=" + std::string(32, 'p'), 400, "longer"},
        {"/cnw?ch=caf%C3%A9", 400, "letters"},
        {"/cnw?ch=ab%20cd", 400, "letters"},
        {"/cnw?ch=ab+cd", 400, "letters"},
        {"/cnw?ch=ab%00cd", 400, "letters"},
        {"/cnw?ch=ab%2Fcd", 400, "letters"},
        {"/cnw?ch=Pear%27%3B--", 400, "letters"},
        {"/cnw?ch=Pear&ch=Plum", 400, "more than one"},
        {"/", 404, "not found"},
        {"/cnw/extra?ch=Pear", 404, "not found"},
        {"/CNW?ch=Pear", 404, "not found"},
    };
    for (const BadRequest& c : cases) {
        SCOPED_TRACE(c.target);
        auto response = get(c.target);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        EXPECT_NE(response->body.find(c.reason), std::string::npos) << response->body;
    }
    // None of the rejected requests claimed anything.
    for (const char* name : {"Pear", "Plum", "ab", "cafe"}) {
        // "ab" is what would have been stored had a bad name been cut at its first illegal
        // character, and "Pear" or "Plum" had one of two values been picked. A leftover claim
        // would turn the answer into "1".
        auto response = get(std::string("/cnw?ch=") + name);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->body, "0") << name;
    }
}

TEST_F(NameServerTest, HundredConcurrentClaimsOfOneNameHaveOneWinner)
{
    constexpr int claimers = 100;
    std::vector<std::string> answers(claimers);
    std::vector<int> statuses(claimers, 0);
    // The latch holds the threads until the hundredth arrives and then frees them together, so
    // that the requests overlap instead of running one after another.
    std::latch start(claimers);
    std::vector<std::thread> threads;
    for (int i = 0; i < claimers; ++i) {
        // The index is captured by value because the loop changes it. Each thread writes to its
        // own slot of the two vectors, which therefore need no lock.
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", m_port);
            start.arrive_and_wait();
            if (auto response = client.Get("/cnw?ch=Durian")) {
                statuses[i] = response->status;
                answers[i] = response->body;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    int zeros = 0;
    int ones = 0;
    for (int i = 0; i < claimers; ++i) {
        EXPECT_EQ(statuses[i], 200) << "claimer " << i;
        // Each comparison adds 0 or 1. An answer that is neither "0" nor "1" raises neither sum,
        // so the totals of 1 and 99 would not be met.
        zeros += answers[i] == "0";
        ones += answers[i] == "1";
    }
    EXPECT_EQ(zeros, 1);
    EXPECT_EQ(ones, claimers - 1);
}

TEST_F(NameServerTest, LogsEveryRequestOnItsOwnLine)
{
    ASSERT_TRUE(get("/cnw?ch=Plum"));
    ASSERT_TRUE(get("/cnw?ch=Plum"));
    ASSERT_TRUE(get("/cnw?ch=Pl%0Aum%22"));
    ASSERT_TRUE(get("/nowhere"));
    // Joining the server thread ensures that the last lines are written and that nothing else
    // touches the stream while it is read.
    stopServer();

    std::vector<std::string> lines;
    std::istringstream log(m_log.str());
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    // A line is written once the answer has gone out, so two quick requests may log in either order.
    std::sort(lines.begin(), lines.end());
    // In sorted order the escaped name precedes "Plum", since a backslash sorts before "u". The
    // newline in the request must appear as \x0a, or that one request would spread over two lines.
    const std::vector<std::string> expected = {
        R"(GET /cnw name="Pl\x0aum\x22" answer="the name may hold only the letters A-Z, a-z and the digits 0-9" status=400)",
        R"(GET /cnw name="Plum" answer="0" status=200)",
        R"(GET /cnw name="Plum" answer="1" status=200)",
        R"(GET /nowhere name=- answer="not found" status=404)",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(NameServerTest, StopBeforeTheListenerRunsIsNotLost)
{
    // The fixture's own server is stopped first, which leaves the store and the log to the second
    // server.
    stopServer();
    NameServer late(*m_store, m_log);
    ASSERT_GT(late.bind("127.0.0.1", 0), 0);
    // The stop arrives between bind() and run(). It has to be remembered, so that run() returns
    // true at once; if it were forgotten, run() would go on serving and the test would hang.
    late.stop();
    EXPECT_TRUE(late.run());
}

}  // namespace
