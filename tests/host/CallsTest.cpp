/*
 * Checks the calls between the game and its host, in both directions, and the mapping from prices
 * to feed ids. Calls out go to the installed host or fall back to defaults. Calls in store plain
 * values in the session at once, while work for the engine, such as ending the loop or stopping
 * the music, waits for HostBridge's update when it comes from another thread. Several tests
 * therefore look both before and after update.
 */
#include <thread>

#include "Data/PublicApi.h"
#include "HostFixture.h"
#include "Host/FeedId.h"
#include "Host/HostBridge.h"
#include "Host/HostCallsIn.h"
#include "Host/HostCallsOut.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"

namespace {

TEST(PriceToFeedIdTest, MapsEachPriceBand)
{
    // The cases sit on both edges of the bands, whose ids do not rise with the price: 20 gives 6,
    // 21 gives 3, 26 gives 7 and 30 gives 3 again. The first price is the smallest int, written as
    // a subtraction because 2147483648 itself does not fit an int.
    const std::pair<int, int> cases[] = {
        {-2147483647 - 1, 1}, {-5, 1}, {0, 1},  {2, 1},  {3, 4},  {6, 4},  {7, 5},  {10, 5},   {11, 2},
        {15, 2},              {16, 6}, {20, 6}, {21, 3}, {25, 3}, {26, 7}, {29, 7}, {30, 3}, {1000, 3},
    };
    for (auto [price, feedId] : cases)
        EXPECT_EQ(priceToFeedId(price), feedId) << "price " << price;
}

// Records what the game asked of the host.
class RecordingHost : public HostCalls {
public:
    void isMusicOn() override { calls.push_back("IsMusicOn"); }
    void payGold(int feedId) override { calls.push_back("payGold " + std::to_string(feedId)); }
    void exitGame() override { calls.push_back("exitGame"); }
    void moreGame() override { calls.push_back("moreGame"); }
    void showAdvertisement(int place) override { calls.push_back("showAdvertisement " + std::to_string(place)); }
    bool neeedToHideGiftCloseButton(int point) override
    {
        calls.push_back("neeedToHideGiftCloseButton " + std::to_string(point));
        return true;
    }
    // This answer and the next are not recorded, so they leave no entry in calls. They differ from
    // the defaults 1 and false, which shows that the host was really asked.
    int comeGame() override { return 0; }
    bool channelIsEgame() override { return true; }
    std::vector<std::string> calls;
};

class CallsTest : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        PublicApi::GetInstance()->getUserData()->loadData();
        HostBridge::instance().start(*m_profile, *ze::UserDefault::getInstance(), m_folder, nullptr);
    }
    void TearDown() override
    {
        HostBridge::instance().stop();
        // The bridge outlives the test, but a RecordingHost is a local of the test body and is
        // gone by now, so its pointer must not stay installed. Calls still queued are taken out
        // next, so that they cannot run in a later test.
        HostBridge::instance().setCalls(nullptr);
        HostBridge::instance().inbox().take();
        ze::Director::destroyInstance();
        ze::Clock::setSource(nullptr);
        HostFixture::TearDown();
    }
    PaymentLedger& ledger() { return *HostBridge::instance().ledger(); }
};

TEST_F(CallsTest, CallsOutWithoutAHostTakeTheirDefaults)
{
    IsMusicOn();
    payGold(5);
    onKeyDown();
    moreGame();
    showAdvertisement(1001);
    EXPECT_FALSE(neeedToHideGiftCloseButton(7));
    EXPECT_EQ(ComeGame(), 1);
    EXPECT_FALSE(channelIsEgame());
}

TEST_F(CallsTest, CallsOutReachTheInstalledHost)
{
    RecordingHost host;
    HostBridge::instance().setCalls(&host);
    IsMusicOn();
    payGold(5);
    onKeyDown();
    moreGame();
    showAdvertisement(1003);
    EXPECT_TRUE(neeedToHideGiftCloseButton(9));
    EXPECT_EQ(ComeGame(), 0);
    EXPECT_TRUE(channelIsEgame());
    // The entries follow the order of the calls, and onKeyDown reaches the host as exitGame.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"IsMusicOn", "payGold 5", "exitGame", "moreGame",
                                                     "showAdvertisement 1003", "neeedToHideGiftCloseButton 9"}));
}

TEST_F(CallsTest, PayOKGivesEveryFlagTheFeedIdOrZero)
{
    // Answers from 1 to 12 are kept as they are. The neighbours 0 and 13 and the negative answer
    // all become 0.
    const std::pair<int, int> cases[] = {{5, 5}, {1, 1}, {12, 12}, {0, 0}, {13, 0}, {-1, 0}};
    for (auto [answer, flag] : cases) {
        payOK(answer);
        for (int channel = 0; channel < kPayChannels; ++channel)
            EXPECT_EQ(session().host.payResult[channel], flag) << "payOK(" << answer << ") channel " << channel;
    }
}

TEST_F(CallsTest, PayOKCreditsOnlyTheDialogThatAsked)
{
    // The mall and the gift bag are open; only the mall asked.
    ledger().request(PayMall, 5, gold(1000));
    payOK(5);
    HostBridge::instance().update();
    EXPECT_EQ(savedGold(), 1000);
    // The gift bag's flag is set as well, but it has no request in the ledger, so the 1000 gold is
    // credited only once.
    EXPECT_EQ(session().host.payResult[PayGift], 5);
    EXPECT_FALSE(ledger().isWaiting(PayGift));
    EXPECT_FALSE(ledger().isWaiting(PayMall));
}

TEST_F(CallsTest, PayOKZeroWhileTheMallWaitsCreditsNothingAndEndsTheWait)
{
    ledger().request(PayMall, 5, gold(1000));
    // While a request waits its flag is -1, which keeps "no answer yet" apart from the 0 of a
    // refusal.
    EXPECT_EQ(session().host.payResult[PayMall], -1);
    payOK(0);
    HostBridge::instance().update();
    EXPECT_EQ(session().host.payResult[PayMall], 0);
    EXPECT_FALSE(ledger().isWaiting(PayMall));
    EXPECT_EQ(m_profile->getGoldCount(), 0);
}

TEST_F(CallsTest, InitDataSetsTheSwitches)
{
    HostValues& host = session().host;
    initData(0, 1, 0, 0);
    EXPECT_FALSE(host.backKeyBySelf);
    EXPECT_EQ(host.buyButtonStyle, 1);
    EXPECT_FALSE(host.lotteryOffered);
    EXPECT_FALSE(host.giftCloseShown);
    // Any nonzero value, even a negative one, turns a switch on, while the button style is kept as
    // the number it is.
    initData(2, 7, -1, 5);
    EXPECT_TRUE(host.backKeyBySelf);
    EXPECT_EQ(host.buyButtonStyle, 7);
    EXPECT_TRUE(host.lotteryOffered);
    EXPECT_TRUE(host.giftCloseShown);
}

TEST_F(CallsTest, GiftBagRatesAreStoredPerWhereCodeAndFlagZeroSwitchesThemOff)
{
    int t0[15], t1[15], t2[15], all[15];
    for (int where = 0; where < 15; ++where) {
        t0[where] = where;
        t1[where] = 100 + where;
        t2[where] = 200 + where;
        all[where] = 100;
    }
    // The three tables differ by 100, so a mixed-up table or index would show: code 4 must give 4,
    // 104 and 204. The flag 3 is stored as 1.
    initGiftBagRate(t0, t1, t2, 3);
    EXPECT_EQ(session().host.ratesOn, 1);
    for (int where = 0; where < 15; ++where) {
        std::atomic<int>* rates = session().host.giftBagRates(where);
        EXPECT_EQ(rates[0], where);
        EXPECT_EQ(rates[1], 100 + where);
        EXPECT_EQ(rates[2], 200 + where);
    }
    initGiftBagRate(all, all, all, 0);
    EXPECT_EQ(session().host.ratesOn, 0);
    // Flag 0 switches the rates off, yet the new tables are still stored.
    EXPECT_EQ(session().host.giftBagRates(4)[1], 100);
    // A missing table changes nothing.
    initGiftBagRate(t0, nullptr, t2, 1);
    // One null table rejects the whole call: the flag stays 0 despite the 1 passed, and the first
    // rate stays 100 although t0 holds 4 for this code.
    EXPECT_EQ(session().host.ratesOn, 0);
    EXPECT_EQ(session().host.giftBagRates(4)[0], 100);
}

TEST_F(CallsTest, PricesAreStoredPerWhereCode)
{
    int prices[15];
    for (int where = 0; where < 15; ++where)
        prices[where] = 2 * where;
    initPrice_B_Gold(prices);
    initPrice_B_Gold(nullptr);
    for (int where = 0; where < 15; ++where)
        EXPECT_EQ(session().host.giftPrice[where], 2 * where);
}

TEST_F(CallsTest, PricesSentBeforeTheFirstDialogFactoryAreKept)
{
    // The live instance is set aside so that GetInstance has to build a new one. It is put back
    // after the delete, because the rest of the program goes on using it.
    PublicApi* const running = PublicApi::m_pInstance;
    PublicApi::m_pInstance = nullptr;
    for (auto& price : session().host.giftPrice)
        price = 0;
    int prices[15] = {};
    prices[3] = 12;
    prices[14] = 7;
    initPrice_B_Gold(prices);
    PublicApi* first = PublicApi::GetInstance();
    EXPECT_EQ(session().host.giftPrice[3], 12);
    EXPECT_EQ(session().host.giftPrice[14], 7);
    // A price of 0 counts as left out and becomes 25, while the 12 and 7 sent earlier survive the
    // construction.
    EXPECT_EQ(session().host.giftPrice[0], 25) << "a price the host left out takes the default";
    delete first;
    PublicApi::m_pInstance = running;
}

TEST_F(CallsTest, GameEndSavesTheLocalTimeAndEndsTheLoopOnTheEngineThreadOnly)
{
    double now = 0;
    ASSERT_TRUE(ze::Clock::parseLocal("2027-11-30T23:58:09", now));
    ze::Clock::setSource(std::make_unique<ze::ManualClock>(now));
    ze::Director* director = ze::Director::getInstance();
    // After join the call has finished, so the unchanged director and the missing year show that
    // the work is queued, not merely late.
    std::thread([] { gameEnd(); }).join();
    EXPECT_FALSE(director->isEnded());
    EXPECT_EQ(savedInt("sLastYear"), 0);
    HostBridge::instance().update();
    EXPECT_TRUE(director->isEnded());
    // The month is saved counting from 1 and the year in full, so November 2027 gives 11 and 2027.
    const std::pair<const char*, int> saved[] = {{"sLastYear", 2027}, {"sLastMonth", 11}, {"sLastDay", 30},
                                                 {"sLastHou", 23},    {"sLastMin", 58},   {"sLastSec", 9}};
    for (auto [key, value] : saved)
        EXPECT_EQ(savedInt(key), value) << key;
}

TEST_F(CallsTest, GameEndOnTheEngineThreadActsAtOnce)
{
    gameEnd();
    EXPECT_TRUE(ze::Director::getInstance()->isEnded());
    // No manual clock is set here, so the saved time is the real one and only a plausible year can
    // be checked.
    EXPECT_GT(savedInt("sLastYear"), 2000);
}

TEST_F(CallsTest, PauseMusicFromTheHostThreadStopsTheMusicOnTheEngineThread)
{
    ze::AudioEngine* audio = ze::AudioEngine::getInstance();
    audio->playBackgroundMusic(std::string(ZESTREL_RES_ROOT) + "/res/f_sound/fruit_bg.mp3", true);
    ASSERT_TRUE(audio->isBackgroundMusicPlaying()) << "no music to stop";
    std::thread([] { pauseMusic(); }).join();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    HostBridge::instance().update();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // TearDown resets the director and the clock but not the audio engine, so the test ends it
    // itself.
    ze::AudioEngine::destroyInstance();
}

}  // namespace
