/*
 * Checks the desktop host's payment answers, from the text that selects one to the gold it puts in
 * a saved profile. The parser and the command line are tried alone; the fixture tests then pay
 * through a host and read what lands in the inbox of the one shared HostBridge, which outlives a
 * test and so has to be drained. Time moves only when a test calls update on the Director's
 * scheduler. The last test joins bridge, ledger, host and scheduler in a single purchase.
 */
#include "DesktopHostCalls.h"
#include "HostFixture.h"
#include "Host/HostBridge.h"
#include "LaunchOptions.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"

namespace {

using Kind = DesktopHostCalls::PayAnswer::Kind;

TEST(DesktopPayAnswerTest, ParsesEveryAnswerAndRefusesTheRest)
{
    struct Case {
        const char* text;
        bool ok;
        Kind kind;
        double delay;
    };
    const Case cases[] = {
        {"approve", true, Kind::Approve, 0}, {"refuse", true, Kind::Refuse, 0}, {"never", true, Kind::Never, 0},
        {"delay=2.5", true, Kind::Delay, 2.5}, {"delay=0", true, Kind::Delay, 0}, {"delay=", false, {}, 0},
        {"delay=-1", false, {}, 0},          {"delay=inf", false, {}, 0},     {"delay=3s", false, {}, 0},
        {"Approve", false, {}, 0},           {"", false, {}, 0},
    };
    for (const Case& c : cases) {
        DesktopHostCalls::PayAnswer answer;
        ASSERT_EQ(DesktopHostCalls::PayAnswer::parse(c.text, answer), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(answer.kind, c.kind) << c.text;
            EXPECT_EQ(answer.delaySeconds, c.delay) << c.text;
            // The text from describe() has to be accepted by parse(), so a change to the format of
            // one needs the same change in the other.
            DesktopHostCalls::PayAnswer again;
            EXPECT_TRUE(DesktopHostCalls::PayAnswer::parse(answer.describe(), again)) << answer.describe();
        }
    }
}

TEST(DesktopPayAnswerTest, TheCommandLineTakesTheAnswer)
{
    const char* good[] = {"zestrel", "--host-pay", "delay=4"};
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(LaunchOptions::parse(3, const_cast<char**>(good), options, error)) << error;
    EXPECT_EQ(options.hostPay, "delay=4");
    const char* bad[] = {"zestrel", "--host-pay", "maybe"};
    LaunchOptions refused;
    EXPECT_FALSE(LaunchOptions::parse(3, const_cast<char**>(bad), refused, error));
    EXPECT_NE(error.find("--host-pay"), std::string::npos);
}

class DesktopHostTest : public HostFixture {
protected:
    void TearDown() override
    {
        // The inbox belongs to the shared bridge, not to the fixture, so an answer left here would
        // turn up in the next test's answers().
        HostBridge::instance().inbox().take();
        ze::Director::destroyInstance();
        HostFixture::TearDown();
    }
    // The answers the host has sent so far.
    static std::vector<int> answers()
    {
        // take() empties the inbox, so a second call returns just what came in between: the delay
        // test reads {5} and later {6}, not {5, 6}.
        std::vector<int> feedIds;
        for (const auto& answer : HostBridge::instance().inbox().take())
            feedIds.push_back(answer.feedId);
        return feedIds;
    }
};

TEST_F(DesktopHostTest, TheOptionWinsOverTheSettingWhichWinsOverApprove)
{
    ze::UserDefault* store = ze::UserDefault::getInstance();
    EXPECT_EQ(DesktopHostCalls::chooseAnswer("", *store).kind, Kind::Approve);
    store->setStringForKey(DesktopHostCalls::kSettingKey, "never");
    EXPECT_EQ(DesktopHostCalls::chooseAnswer("", *store).kind, Kind::Never);
    EXPECT_EQ(DesktopHostCalls::chooseAnswer("refuse", *store).kind, Kind::Refuse);
    // An unknown word in the setting falls back to approve with a log line, whereas the command
    // line refuses one outright.
    store->setStringForKey(DesktopHostCalls::kSettingKey, "sometimes");
    EXPECT_EQ(DesktopHostCalls::chooseAnswer("", *store).kind, Kind::Approve);
    EXPECT_NE(logText().find("unknown payment answer \"sometimes\""), std::string::npos);
}

TEST_F(DesktopHostTest, EachAnswerReachesTheGameAsTheHostWould)
{
    ze::Scheduler* scheduler = ze::Director::getInstance()->getScheduler();
    struct Case {
        const char* answer;
        std::vector<int> sent;
    };
    // An approval carries the feed id that was paid, a refusal carries 0. The never case comes
    // after refuse, whose check has just found payResult at 0, so a host that sends nothing leaves
    // that 0 standing.
    const Case cases[] = {{"approve", {4}}, {"refuse", {0}}, {"never", {}}};
    for (const Case& c : cases) {
        DesktopHostCalls::PayAnswer answer;
        ASSERT_TRUE(DesktopHostCalls::PayAnswer::parse(c.answer, answer));
        DesktopHostCalls host(answer, scheduler);
        host.payGold(4);
        EXPECT_EQ(answers(), c.sent) << c.answer;
        EXPECT_EQ(session().host.payResult[PayMall], c.sent.empty() ? 0 : c.sent[0]) << c.answer;
    }
    DesktopHostCalls host({}, scheduler);
    EXPECT_EQ(host.comeGame(), 1);
    EXPECT_FALSE(host.neeedToHideGiftCloseButton(3));
    host.showAdvertisement(1002);
    host.moreGame();
    host.exitGame();
    std::string log = logText();
    for (const char* line : {"advertisement 1002", "more games", "leave the game"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST_F(DesktopHostTest, ADelayedApprovalArrivesAfterThatMuchGameTimeEachOnItsOwnClock)
{
    ze::Scheduler* scheduler = ze::Director::getInstance()->getScheduler();
    DesktopHostCalls::PayAnswer answer;
    ASSERT_TRUE(DesktopHostCalls::PayAnswer::parse("delay=2", answer));
    DesktopHostCalls host(answer, scheduler);
    host.payGold(5);
    // Sixty frames make one second, so the payment of 6 starts when the payment of 5 is halfway
    // through its two seconds.
    for (int frame = 0; frame < 60; ++frame)
        scheduler->update(1.0f / 60);
    host.payGold(6);
    EXPECT_TRUE(answers().empty());
    // This brings the total to 121 frames, one past two seconds, so rounding in the sum of 1.0f/60
    // does not decide the result. The payment of 6 has waited only 61 frames by then.
    for (int frame = 0; frame < 61; ++frame)
        scheduler->update(1.0f / 60);
    EXPECT_EQ(answers(), std::vector<int>{5});
    for (int frame = 0; frame < 60; ++frame)
        scheduler->update(1.0f / 60);
    EXPECT_EQ(answers(), std::vector<int>{6});
}

TEST_F(DesktopHostTest, ApprovedPurchasesAreCreditedThroughTheLedger)
{
    ze::Scheduler* scheduler = ze::Director::getInstance()->getScheduler();
    DesktopHostCalls host({}, scheduler);
    HostBridge& bridge = HostBridge::instance();
    bridge.setCalls(&host);
    bridge.start(*m_profile, *ze::UserDefault::getInstance(), m_folder, scheduler);
    bridge.ledger()->request(PayMall, 7, gold(3000));
    scheduler->update(1.0f / 60);
    // The host is a local object, so the bridge is stopped and its pointer cleared before the host
    // goes out of scope.
    bridge.stop();
    bridge.setCalls(nullptr);
    EXPECT_EQ(savedGold(), 3000);
}

}  // namespace
