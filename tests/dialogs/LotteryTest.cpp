#include "RewardFixture.h"
#include "Dialogs/UI_LotteryDraw.h"
#include "Host/HostBridge.h"
#include "Host/HostCallsIn.h"
#include "Host/NoHostCalls.h"
#include "engine/base/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Widget.h"

namespace {

// Records the payments the game asks the host for.
class PayingHost : public NoHostCalls {
public:
    void payGold(int feedId) override { asked.push_back(feedId); }
    std::vector<int> asked;
};

class LotteryTest : public RewardFixture {
protected:
    void SetUp() override
    {
        RewardFixture::SetUp();
        session().host.lotteryOffered = true;
    }
    void TearDown() override
    {
        lottery.reset(nullptr);
        if (m_bridge) {
            HostBridge::instance().stop();
            HostBridge::instance().setCalls(nullptr);
            HostBridge::instance().inbox().take();
        }
        RewardFixture::TearDown();
    }

    // The lottery the result screen of a won level opens when no gift bag is offered.
    UI_LotteryDraw* openLottery()
    {
        lottery.reset(nullptr);
        UI_OverGateModeLayer* result = openResult();
        for (int i = 0; result && !lottery && i < 600; ++i) {
            frame();
            for (ze::Node* child : result->getChildren())
                if (auto* found = dynamic_cast<UI_LotteryDraw*>(child))
                    lottery.reset(found);
        }
        return lottery.get();
    }
    bool open() const { return lottery && lottery->getParent(); }

    // A pick of slot once the cards take one, with the roll r and the second exchange's offset a.
    void pickWith(int slot, int roll, int offset)
    {
        fixDraws({drawFor(roll, 99.99), (offset - 1 + 0.5) / 1.99});
        tap(lottery->card(slot), "jb");
    }
    void startBridge()
    {
        HostBridge::instance().setCalls(&host);
        HostBridge::instance().start(*profile(), *ze::UserDefault::getInstance(), folder(),
                                     ze::Director::getInstance()->getScheduler());
        m_bridge = true;
    }
    static std::string folder() { return ze::FileUtils::getInstance()->getWritablePath(); }
    ze::ui::Widget* sure() const { return dynamic_cast<ze::ui::Widget*>(find(lottery.get(), "sure")); }
    int prop(int id) { return profile()->allProps[id]; }

    ze::RefPtr<UI_LotteryDraw> lottery;  // held: the tests look at it after it closed
    PayingHost host;

private:
    bool m_bridge = false;
};

// The slot whose card a pick roll gives, at the edges of each band.
TEST(LotteryRules, RollsChooseTheTargetSlot)
{
    const std::pair<int, int> cases[] = {{0, 5},  {49, 5}, {50, 0}, {71, 0}, {72, 4}, {82, 4},
                                         {83, 2}, {93, 2}, {94, 1}, {98, 1}, {99, 3}};
    for (auto [roll, target] : cases)
        EXPECT_EQ(UI_LotteryDraw::targetFor(roll), target) << "r = " << roll;
}

}  // namespace

// The cards take no pick during the opening show; once they do, r = 49 gives the picked slot
// the gold, paid and saved the moment it is picked, before the card turns.
TEST_F(LotteryTest, APickDuringTheShowIsIgnoredAndTheRollPaysTheTargetsCardAtOnce)
{
    ASSERT_NE(openLottery(), nullptr);
    fixDraws({0.1, 0.1});
    tap(lottery->card(2), "jb");
    EXPECT_EQ(lottery->getPicked(), -1);
    step(UI_LotteryDraw::kPickableAfter);
    EXPECT_TRUE(find(lottery.get(), "free")->isVisible());
    pickWith(2, 49, 1);
    EXPECT_EQ(lottery->getPicked(), 2);
    EXPECT_EQ(lottery->kindAt(2), UI_LotteryDraw::kGoldKind);
    EXPECT_EQ(lottery->amountAt(2), 50);
    EXPECT_FALSE(find(lottery.get(), "free")->isVisible());
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), 50);
}

// The exchanges: with r = 50 the target is slot 0; when the target is the picked slot both
// exchanges keep the cards in place; when the second exchange lands on the picked slot, that
// card is what the player wins. The six cards are always the six kinds.
TEST_F(LotteryTest, TheTwoExchangesDecideTheCardWon)
{
    struct Case {
        int slot, roll, offset, wonKind;
    };
    for (Case c : {Case{3, 50, 2, 0}, Case{5, 49, 1, 5}, Case{0, 10, 1, 1}, Case{1, 95, 2, 1}}) {
        SCOPED_TRACE(c.slot * 1000 + c.roll);
        ASSERT_NE(openLottery(), nullptr);
        step(UI_LotteryDraw::kPickableAfter);
        pickWith(c.slot, c.roll, c.offset);
        EXPECT_EQ(lottery->kindAt(c.slot), c.wonKind);
        std::vector<int> kinds;
        for (int slot = 0; slot < UI_LotteryDraw::kCards; ++slot)
            kinds.push_back(lottery->kindAt(slot));
        std::sort(kinds.begin(), kinds.end());
        EXPECT_EQ(kinds, (std::vector<int>{0, 1, 2, 3, 4, 5}));
        play->removeFromParent();
        play = nullptr;
    }
}

// A second click after the pick, on another card or the same, changes nothing and pays nothing.
TEST_F(LotteryTest, ASecondClickOnlyHidesTheFreeMarker)
{
    ASSERT_NE(openLottery(), nullptr);
    step(UI_LotteryDraw::kPickableAfter);
    pickWith(4, 60, 1);  // target 0: kind 0, one of prop 0
    const int picked = lottery->kindAt(4);
    pickWith(1, 0, 1);
    tap(lottery->card(4), "jb");
    step(4);
    EXPECT_EQ(lottery->getPicked(), 4);
    EXPECT_EQ(lottery->kindAt(4), picked);
    reloadProfile();
    EXPECT_EQ(prop(0), 1);
    EXPECT_EQ(profile()->getGoldCount(), 0);
}

// The first buy-all is free: it pays the five other cards at once (saved before their fly-outs),
// spends the free use, takes no second press and closes the lottery.
TEST_F(LotteryTest, TheFirstBuyAllIsFreeAndPaysTheOtherFiveOnce)
{
    ASSERT_NE(openLottery(), nullptr);
    step(UI_LotteryDraw::kPickableAfter);
    pickWith(5, 49, 1);  // slot 5 keeps the gold
    step(4);
    EXPECT_TRUE(sure()->isVisible());
    EXPECT_FALSE(find(lottery.get(), "price")->isVisible());
    EXPECT_TRUE(find(lottery.get(), "exit")->isVisible());
    tap(lottery.get(), "sure");
    EXPECT_FALSE(sure()->isEnabled());
    tap(lottery.get(), "sure");
    reloadProfile();
    EXPECT_FALSE(profile()->getIsFirstUseLotteryDraw());
    EXPECT_EQ(profile()->getGoldCount(), 50);
    for (auto [id, count] : {std::pair{0, 1}, {1, 2}, {2, 2}, {3, 1}, {4, 1}})
        EXPECT_EQ(prop(id), count) << "prop " << id;
    step(2);
    EXPECT_FALSE(open()) << "closed after the last fly-out, even with slot 5 picked";
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), 50);
    EXPECT_EQ(prop(2), 2);
}

// Once the free use is spent the offer is a payment of feed id 8 through the ledger: a refusal
// pays nothing and offers again, an approval pays the five other cards once and closes.
TEST_F(LotteryTest, ALaterBuyAllIsAPaymentCreditedOnceByTheLedger)
{
    profile()->setIsFirstUseLotteryDraw(false);
    profile()->saveData();
    startBridge();
    ASSERT_NE(openLottery(), nullptr);
    step(UI_LotteryDraw::kPickableAfter);
    pickWith(0, 10, 2);  // target 5 then exchange(2, 1): slot 0 wins the gold
    step(4);
    EXPECT_TRUE(find(lottery.get(), "price")->isVisible());
    tap(lottery.get(), "sure");
    tap(lottery.get(), "sure");
    EXPECT_EQ(host.asked, std::vector<int>{UI_LotteryDraw::kBuyAllFeedId}) << "one request for two presses";
    EXPECT_FALSE(sure()->isEnabled());
    payOK(0);
    step(0.2f);
    EXPECT_TRUE(sure()->isEnabled());
    EXPECT_EQ(prop(0), 0);

    tap(lottery.get(), "sure");
    ASSERT_EQ(host.asked.size(), 2u);
    // The host's own "all paid" notice while the payment is awaited pays nothing by itself.
    ze::NotificationCenter::getInstance()->postNotification("getAwardAll", lottery.get());
    payOK(UI_LotteryDraw::kBuyAllFeedId);
    step(0.2f);
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), 50);
    for (auto [id, count] : {std::pair{0, 1}, {1, 2}, {2, 2}, {3, 1}, {4, 1}})
        EXPECT_EQ(prop(id), count) << "prop " << id;
    step(2);
    EXPECT_FALSE(open());
}

// The "getAwardAll" notice with an object pays the other cards, once; without one it does nothing.
TEST_F(LotteryTest, TheAwardAllNoticePaysTheOtherCardsOnce)
{
    ASSERT_NE(openLottery(), nullptr);
    ze::NotificationCenter* notices = ze::NotificationCenter::getInstance();
    notices->postNotification("getAwardAll", lottery.get());
    EXPECT_EQ(profile()->getGoldCount(), 0) << "nothing is paid before a pick";
    step(UI_LotteryDraw::kPickableAfter);
    pickWith(5, 49, 1);
    step(4);
    notices->postNotification("getAwardAll");
    EXPECT_EQ(prop(0), 0);
    notices->postNotification("getAwardAll", lottery.get());
    notices->postNotification("getAwardAll", lottery.get());
    reloadProfile();
    EXPECT_EQ(prop(0), 1);
    EXPECT_EQ(profile()->getGoldCount(), 50);
}
