/*
 * Takes the first-login dialog through its name check over real HTTP, in the test's own process.
 * The other end is the real service, a closed port, or a fake server that stalls or floods.
 * checkAt() points the check at an address, opens the dialog and sends a drawn name, which it
 * keeps in sent; the tests then run frames until the answer is in and look at the dialog, the
 * profile, the database and the log. A refusal leaves the dialog open, while a service that fails
 * lets the name through.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <unistd.h>

#include "Data/NameCheck.h"
#include "Dialogs/UI_FirstloginLayer.h"
#include "LoginDialogs.h"
#include "ServiceProcess.h"
#include "TempDir.h"
#include "engine/base/Random.h"

namespace {

std::string loopback(int port) { return "http://127.0.0.1:" + std::to_string(port); }

// A port nothing listens on: bound for a moment and let go.
int closedPort()
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0 here, so bind() picks a free one and getsockname() reads back which.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// A stand-in for a broken service on a free loopback port.
class FakeService {
public:
    explicit FakeService(httplib::Server::Handler handler)
    {
        m_server.Get("/cnw", std::move(handler));
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~FakeService()
    {
        // The order matters: released frees a handler that is still waiting or streaming, and
        // without it join() could wait on that handler for good. The thread has to be joined
        // before it is destroyed, or the program would terminate.
        released = true;
        m_server.stop();
        m_thread.join();
    }
    int port() const { return m_port; }
    std::atomic<bool> released{false};

private:
    httplib::Server m_server;
    std::thread m_thread;
    int m_port = 0;
};

bool nameStored(const std::string& db, const std::string& name)
{
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(handle, "SELECT count(*) FROM names WHERE name = ?1", -1, &query, nullptr);
    sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) == 1;
    sqlite3_finalize(query);
    sqlite3_close(handle);
    return found;
}

class NameService : public LoginDialogs {
protected:
    void TearDown() override
    {
        // The generator's seed is shared by the whole process, so the fixed one set by checkAt()
        // is given up here before another test draws.
        ze::CRandom::setFixedSeed(0, false);
        LoginDialogs::TearDown();
    }

    // A first login whose name check goes to url; the dice then draws from seed.
    void checkAt(const std::string& url, long seed)
    {
        NameCheck::configure(url, "");
        ASSERT_TRUE(openFirstLogin());
        step(1);
        endGuide();
        // Fixed just before the roll, so that draws made while the dialog opened cannot shift the
        // name. The same seed then gives the same name.
        ze::CRandom::setFixedSeed(seed);
        sent = rollAndSend();
        ASSERT_FALSE(sent.empty());
    }

    std::string sent;
};

}  // namespace

TEST_F(NameService, AFreeNameIsAcceptedAndClaimedAndTheSameNameAgainIsRejected)
{
    TempDir folder;
    ServiceProcess service({"--port", "0", "--db", folder.path("names.db")}, folder.path("service.log"));
    const int port = service.waitForPort();
    ASSERT_GT(port, 0);

    checkAt(loopback(port), 1234);
    waitForAnswer();
    EXPECT_TRUE(firstLogin->isAccepted());
    reloadProfile();
    EXPECT_EQ(profile()->getUserName(), sent);
    EXPECT_TRUE(nameStored(folder.path("names.db"), sent));
    EXPECT_TRUE(logged("response code: 200"));
    step(1.5f);
    EXPECT_EQ(opener->guides, 1);

    // A second player draws the very same name.
    profile()->setUserName("");
    const std::string first = sent;
    checkAt(loopback(port), 1234);
    // If the names differed, a refusal below would prove nothing.
    ASSERT_EQ(sent, first);
    waitForAnswer();
    EXPECT_FALSE(firstLogin->isAccepted());
    EXPECT_TRUE(logged("Http Test, dump data: 1"));
    step(0.7f);
    EXPECT_GT(find(firstLogin, "text_info")->getOpacity(), 200);
    EXPECT_EQ(profile()->getUserName(), "");
    EXPECT_EQ(opener->guides, 1);

    // Another roll is a new name, and free.
    ze::CRandom::setFixedSeed(99);
    step(2);
    const std::string second = rollAndSend();
    EXPECT_NE(second, first);
    waitForAnswer();
    EXPECT_TRUE(firstLogin->isAccepted());
    EXPECT_TRUE(nameStored(folder.path("names.db"), second));
}

TEST_F(NameService, WithTheServiceDownTheNameIsAccepted)
{
    checkAt(loopback(closedPort()), 5);
    waitForAnswer();
    EXPECT_TRUE(firstLogin->isAccepted());
    EXPECT_TRUE(logged("response failed"));
    EXPECT_TRUE(logged("response code: 0"));
    reloadProfile();
    EXPECT_EQ(profile()->getUserName(), sent);
}

TEST_F(NameService, AServiceThatNeverAnswersIsGivenUpAfterTheTimeOutWhileFramesGoOn)
{
    FakeService silent([&](const httplib::Request&, httplib::Response& response) {
        while (!silent.released)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Sent once the destructor sets released, after the client has given up. A 1 that was
        // heard would refuse the name, so acceptance shows that it was not.
        response.set_content("1", "text/plain");
    });
    checkAt(loopback(silent.port()), 6);
    ze::Node* cursor = find(firstLogin, "cursor");
    int blinks = 0;
    bool wasVisible = cursor->isVisible();
    const auto started = std::chrono::steady_clock::now();
    int frames = 0;
    // The 15 second bound turns a check that does not end into a failed test instead of a hang.
    while (firstLogin->isChecking() && std::chrono::steady_clock::now() - started < std::chrono::seconds(15)) {
        frame();
        ++frames;
        blinks += cursor->isVisible() != wasVisible;
        wasVisible = cursor->isVisible();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    frame();
    EXPECT_TRUE(firstLogin->isAccepted());
    // The clock starts after the request went out, so the measured wait may fall a little short of
    // the limit; half a second is allowed for that.
    EXPECT_GE(waited, NameCheck::kTotalMilliseconds / 1000.0 - 0.5);
    EXPECT_LT(waited, NameCheck::kTotalMilliseconds / 1000.0 + 5);
    EXPECT_GT(frames, 500) << "the main thread kept drawing while the answer was awaited";
    EXPECT_GT(blinks, 4) << "the dialog kept animating";
    EXPECT_TRUE(logged("response failed"));
}

TEST_F(NameService, OversizedBodiesAreCutOffAndTheNameAccepted)
{
    // A body of ones would count as a refusal if it were read, so acceptance shows that it was
    // dropped. It lives outside the loop because the server's threads read it until each server
    // has stopped.
    const std::string huge(10 * 1024 * 1024, '1');
    for (bool announced : {true, false}) {
        SCOPED_TRACE(announced ? "with a length" : "streamed");
        FakeService flood([&](const httplib::Request&, httplib::Response& response) {
            if (announced) {
                response.set_content(huge, "text/plain");
                return;
            }
            response.set_chunked_content_provider("text/plain", [&](size_t offset, httplib::DataSink& sink) {
                // offset counts the bytes sent so far: 10 MiB makes 160 pieces of 64 KiB, after
                // which piece is 0 and the body ends. released ends it early.
                const size_t piece = std::min<size_t>(64 * 1024, huge.size() - offset);
                if (piece == 0 || flood.released) {
                    sink.done();
                    return true;
                }
                return sink.write(huge.data() + offset, piece);
            });
        });
        profile()->setUserName("");
        checkAt(loopback(flood.port()), 7);
        waitForAnswer();
        EXPECT_TRUE(firstLogin->isAccepted());
        EXPECT_TRUE(logged("HttpClient: GET " + loopback(flood.port()) + "/cnw?ch=" + sent +
                           " failed: the response body is larger than 4096 bytes"));
        step(1.5f);
    }
}
