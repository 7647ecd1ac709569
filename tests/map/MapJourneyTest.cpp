// The map through the game binary: a new player's first launch played by the bot, from the
// loading screen through the title to the map, its story and level 1; and a returning player's
// map opened directly, its paths and its heart clock.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <unistd.h>

#include <memory>
#include <string>

#include "../support/BinaryRun.h"

namespace {

// A name service that takes connections and never answers: each check runs into the client's
// time-out, seconds of wall time later.
class SilentService {
public:
    SilentService() : m_socket(::socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentService()
    {
        if (m_socket >= 0)
            ::close(m_socket);
    }
    SilentService(const SilentService&) = delete;
    SilentService& operator=(const SilentService&) = delete;

    const std::string& url() const { return m_url; }

private:
    int m_socket;
    std::string m_url;
};

TEST(MapJourney, ANewPlayersRunIsTheSameWhetherTheNameServiceAnswersAtOnceOrLate)
{
    // A headless run steps fixed frames as fast as it can: a reply that takes wall time must still
    // land on the same frame, or how loaded the machine is decides what the run does.
    SilentService silent;
    ASSERT_FALSE(silent.url().empty());
    BinaryRun refused("refused");
    refused.run("--autoplay --names-url http://127.0.0.1:1", 20);
    BinaryRun late("late");
    late.run("--autoplay --names-url " + silent.url(), 20);
    EXPECT_TRUE(refused.logged("button = 0"));
    EXPECT_TRUE(late.logged("timed out")) << late.log();
    EXPECT_TRUE(late.logged("button = 0")) << "the time-out held the first login up";
    EXPECT_EQ(late.tree(), refused.tree());
}

TEST(MapJourney, OpenedMapDrawsThePathsOfTheUnlockedLevels)
{
    struct Case {
        int unlocked;
        int minDots, maxDots;  // one or two a gap: the buttons stand 97 to 108 apart
    } cases[] = {{1, 0, 0}, {2, 1, 1}, {37, 36, 72}};
    for (const Case& c : cases) {
        BinaryRun run("paths" + std::to_string(c.unlocked));
        run.setProfile("--set sHistoryLevel=" + std::to_string(c.unlocked) + " --set sCurLevel=" + std::to_string(c.unlocked) +
                       " --set bIsFirstPlayer_map=true");
        run.run("--open map", 1);
        const int dots = run.named("path_dot");
        EXPECT_GE(dots, c.minDots) << c.unlocked;
        EXPECT_LE(dots, c.maxDots) << c.unlocked;
    }
}

TEST(MapJourney, TheHeartClockRunsOnlyBelowTwentyFiveHearts)
{
    struct Case {
        int hearts;
        double timer;
        bool ticks;
    } cases[] = {{25, 2950, false}, {10, 1200, true}};
    for (const Case& c : cases) {
        BinaryRun run("hearts" + std::to_string(c.hearts));
        run.setProfile("--set bIsFirstPlayer_map=true --set sHeartCount=" + std::to_string(c.hearts) +
                       " --set fHeartTimer=" + std::to_string(c.timer));
        run.run("--open map", 3.5);
        EXPECT_TRUE(run.logged("count=" + std::to_string(c.hearts)));
        rapidjson::Document saved;
        saved.Parse(run.profile().c_str());
        ASSERT_TRUE(saved.IsObject());
        const double after = saved["fHeartTimer"].GetDouble();
        // A tick a second while the map is up, each saved.
        if (c.ticks)
            EXPECT_GE(after, c.timer + 1) << c.hearts;
        else
            EXPECT_EQ(after, c.timer) << c.hearts;
        EXPECT_EQ(saved["sHeartCount"].GetInt(), c.hearts);
    }
}

}  // namespace
