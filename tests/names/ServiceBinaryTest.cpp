/*
 * Runs the real service program as a child process and checks what can be seen from outside: HTTP
 * answers, exit codes, stderr and the database file it leaves. The usual path is to start a
 * ServiceProcess on port 0, learn the port from waitForPort(), make claims over HTTP, send a
 * signal and collect the exit code. The database is then read through SQLite directly, so the
 * service's own code is not its own witness.
 */
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <sqlite3.h>

#include "ServiceProcess.h"
#include "TempDir.h"

namespace {

// Folds status and body into one string, so "200 0" means the name was free and is now claimed,
// and "200 1" that it was already taken.
std::string claim(int port, const std::string& name)
{
    httplib::Client client("127.0.0.1", port);
    auto response = client.Get("/cnw?ch=" + name);
    return response ? std::to_string(response->status) + " " + response->body : "no answer";
}

// The integrity report and the stored names, read without the service's own code.
std::string inspect(const std::string& path)
{
    sqlite3* db = nullptr;
    std::string report;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        const char* sql = "PRAGMA integrity_check; SELECT name FROM names ORDER BY name;";
        // The callback runs once per result row of both statements, so a sound database that holds
        // only Grape reports "ok" and then "Grape", each on its own line.
        sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += std::string(values[0] ? values[0] : "NULL") + "\n";
                // Any other value would make sqlite3_exec stop before the remaining rows.
                return 0;
            },
            &report, nullptr);
    }
    // SQLite usually hands out a handle even when opening fails, so the close stands outside the
    // branch; closing a null handle does nothing.
    sqlite3_close(db);
    return report;
}

class ServiceBinaryTest : public ::testing::TestWithParam<int> {
protected:
    TempDir m_dir;
    std::string m_db = m_dir.path("names.db");
    std::string m_stderr = m_dir.path("stderr.txt");
};

TEST_P(ServiceBinaryTest, StopsCleanlyOnTheSignalAndKeepsClaimsAcrossRestarts)
{
    {
        ServiceProcess service({"--port", "0", "--db", m_db}, m_stderr);
        const int port = service.waitForPort();
        ASSERT_GT(port, 0) << readFile(m_stderr);
        EXPECT_EQ(claim(port, "Grape"), "200 0");
        EXPECT_EQ(claim(port, "Grape"), "200 1");
        service.sendSignal(GetParam());
        // The exit is awaited inside the block, because the destructor kills a child that has not
        // been waited for, and that would spoil the checks on a clean stop.
        EXPECT_EQ(service.waitForExit(), 0) << readFile(m_stderr);
    }
    // The log must be read before the restart below, which empties the same stderr file.
    const std::string log = readFile(m_stderr);
    EXPECT_NE(log.find(R"(GET /cnw name="Grape" answer="0" status=200)"), std::string::npos) << log;
    EXPECT_NE(log.find("stopped"), std::string::npos) << log;
    // A closed database leaves no write-ahead log behind; a killed one would.
    EXPECT_FALSE(std::filesystem::exists(m_db + "-wal"));
    EXPECT_EQ(inspect(m_db), "ok\nGrape\n");

    // The options come in the other order this time, and the port may differ from the first run,
    // so it is asked for again.
    ServiceProcess restarted({"--db", m_db, "--port", "0"}, m_stderr);
    const int port = restarted.waitForPort();
    ASSERT_GT(port, 0) << readFile(m_stderr);
    EXPECT_EQ(claim(port, "Grape"), "200 1");
    EXPECT_EQ(claim(port, "Fig"), "200 0");
    restarted.sendSignal(SIGTERM);
    EXPECT_EQ(restarted.waitForExit(), 0) << readFile(m_stderr);
    // The query sorts by name, which puts Fig ahead of the older Grape.
    EXPECT_EQ(inspect(m_db), "ok\nFig\nGrape\n");
}

INSTANTIATE_TEST_SUITE_P(Signals, ServiceBinaryTest, ::testing::Values(SIGTERM, SIGINT),
                         [](const auto& info) { return info.param == SIGTERM ? "Sigterm" : "Sigint"; });

// The claim waits on a write lock the test holds, so it is still being served when SIGTERM comes.
TEST(ServiceBinaryStopTest, FinishesTheClaimInFlightBeforeExiting)
{
    TempDir dir;
    const std::string db = dir.path("names.db");
    ServiceProcess service({"--port", "0", "--db", db}, dir.path("err.txt"));
    const int port = service.waitForPort();
    ASSERT_GT(port, 0);

    sqlite3* blocker = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &blocker), SQLITE_OK);
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without changing anything, so the service
    // can read but has to wait before it can store the claim.
    ASSERT_EQ(sqlite3_exec(blocker, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    std::string answer;
    std::thread player([&] { answer = claim(port, "Quince"); });
    // Gives the request time to reach the service and block on the lock. The shorter pause after
    // the signal lets the shutdown begin while the claim is still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    service.sendSignal(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    sqlite3_exec(blocker, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(blocker);
    // The join comes before the answer is read, since the other thread writes it.
    player.join();

    EXPECT_EQ(answer, "200 0");
    EXPECT_EQ(service.waitForExit(), 0) << readFile(dir.path("err.txt"));
    EXPECT_EQ(inspect(db), "ok\nQuince\n");
}

TEST(ServiceBinaryStartTest, RefusesAPortThatIsInUse)
{
    TempDir dir;
    ServiceProcess first({"--port", "0", "--db", dir.path("a.db")}, dir.path("a.txt"));
    const int port = first.waitForPort();
    ASSERT_GT(port, 0);

    // The second process gets its own database and stderr file, so the port is the only thing the
    // two can clash over.
    ServiceProcess second({"--port", std::to_string(port), "--db", dir.path("b.db")}, dir.path("b.txt"));
    // The child ends without printing a port, which closes its stdout and yields -1. The last
    // claim then shows that the first process still serves.
    EXPECT_EQ(second.waitForPort(), -1);
    EXPECT_EQ(second.waitForExit(), 1);
    EXPECT_NE(readFile(dir.path("b.txt")).find("cannot listen"), std::string::npos);
    EXPECT_EQ(claim(port, "Cherry"), "200 0");
}

TEST(ServiceBinaryStartTest, ExitCodesOfHelpBadOptionsAndAnUnusableDatabase)
{
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* said;  // in stderr
    };
    TempDir dir;
    // The exit code tells the cases apart: 0 for help, 2 for a bad command line, 1 for a start
    // that failed although the options were valid.
    const Case cases[] = {
        {{"--help"}, 0, ""},
        {{"--port", "0"}, 2, "--db is missing"},
        {{"--port", "0", "--db", dir.path("no/such/dir/names.db")}, 1, "cannot open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said);
        ServiceProcess service(c.args, dir.path("err.txt"));
        EXPECT_EQ(service.waitForPort(), -1);
        EXPECT_EQ(service.waitForExit(), c.exitCode);
        // Searching for an empty string succeeds in any text, so the help row really tests only
        // the exit code and the absence of a port.
        EXPECT_NE(readFile(dir.path("err.txt")).find(c.said), std::string::npos);
    }
}

}  // namespace
