// The mall, the buy dialog, the gift and time bags and the exit dialog in-process, over the
// screens that open them, with payments answered through the host bridge's ledger.
#include "ShopFixture.h"

#include "Data/Session.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ShopLedger.h"
#include "Dialogs/UI_BuyLayer.h"
#include "Dialogs/UI_ExitLayer.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_GiftLayer.h"
#include "Dialogs/UI_MallLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Host/HostBridge.h"
#include "Scene/GameBox.h"
#include "Scene/GameScene.h"
#include "Scene/MapScene.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

namespace {

class MallTest : public ShopFixture {
protected:
    UI_MallLayer* openMall(int kind = KMALL_gold)
    {
        if (!map && !openMap())
            return nullptr;
        auto* mall = UI_MallLayer::create(kind);
        if (!mall)
            return nullptr;
        map->addChild(mall, 0, UI_MallLayer::kMapTag);
        step(0.2f);
        return mall;
    }
    void buyPack(UI_MallLayer* mall, int pack)
    {
        mall->updateList(KMALL_gold);
        tap(DialogNodes::find(mall->list(KMALL_gold), "p" + std::to_string(pack)), "button");
    }
    void closeMall(UI_MallLayer* mall)
    {
        mall->exitCallBack();
        step(0.3f);
    }
    std::string mapGold() const { return text(map, "gold_label"); }
};

}  // namespace

TEST_F(MallTest, OpensOnTheBagsTabWhateverTabIsAsked)
{
    for (int kind : {0, 1, 2, 7}) {
        UI_MallLayer* mall = openMall(kind);
        ASSERT_NE(mall, nullptr) << kind;
        EXPECT_EQ(mall->currentTab(), KMALL_bag) << kind;
        for (int tab = 0; tab < UI_MallLayer::kTabs; ++tab) {
            EXPECT_EQ(mall->list(tab)->isVisible(), tab == KMALL_bag) << kind << " list " << tab;
            auto* button = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(mall, "Button" + std::to_string(tab)));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), tab != KMALL_bag) << kind << " tab " << tab;
            EXPECT_EQ(DialogNodes::find(button, "z0")->isVisible(), tab == KMALL_bag);
        }
        mall->removeFromParent();
    }
}

TEST_F(MallTest, PropsTabShowsPricesAndUndiscountedPrices)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    const int shown[] = {200, 100, 100, 300, 200, 200, 300, 300, 500, 600, 10};
    const int before[] = {250, 125, 125, 375, 250, 250, 375, 375, 625, 750, 12};
    for (int k = 0; k < UI_MallLayer::kPropItems; ++k) {
        ze::Node* row = DialogNodes::find(mall->list(KMALL_props), "listview" + std::to_string(k / 4));
        ze::Node* item = DialogNodes::find(row, "panel" + std::to_string(k % 4));
        EXPECT_EQ(text(item, "label_shi"), std::to_string(shown[k])) << k;
        EXPECT_EQ(text(item, "label_zhe"), std::to_string(before[k])) << k;
    }
}

TEST_F(MallTest, AGoldPackIsCreditedOnceWhenApprovedAndSaved)
{
    profile()->setGoldCount(50);
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    buyPack(mall, 1);
    ASSERT_EQ(host.charged, std::vector<int>{5});
    EXPECT_EQ(profile()->getGoldCount(), 50) << "nothing before the host answers";
    answer(5);
    EXPECT_EQ(profile()->getGoldCount(), 1050);
    EXPECT_EQ(savedGold(), 1050);
    EXPECT_EQ(text(mall, "gold_label"), "1050");
    answer(5);
    EXPECT_EQ(profile()->getGoldCount(), 1050) << "an answer with nothing waiting credits nothing";
}

TEST_F(MallTest, TwoRequestsBeforeTheFirstAnswerAreBothCredited)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    buyPack(mall, 0);
    buyPack(mall, 3);
    ASSERT_EQ(host.charged, (std::vector<int>{4, 7}));
    answer(4);
    EXPECT_TRUE(ShopLedger::isWaiting(PayMall));
    answer(7);
    EXPECT_FALSE(ShopLedger::isWaiting(PayMall));
    EXPECT_EQ(profile()->getGoldCount(), 3600);
    EXPECT_EQ(savedGold(), 3600);
}

TEST_F(MallTest, ARefusalEndsTheWaitWithoutCredit)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    buyPack(mall, 2);
    answer(0);
    EXPECT_FALSE(ShopLedger::isWaiting(PayMall));
    EXPECT_EQ(profile()->getGoldCount(), 0);
    EXPECT_EQ(text(mall, "gold_label"), "0");
}

TEST_F(MallTest, TheNewPlayerBagLeavesAtItsFirstPurchaseAndStaysAway)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    ASSERT_NE(mall->bagPanel(0), nullptr);
    tap(mall->bagPanel(0), "button");
    ASSERT_EQ(host.charged, std::vector<int>{1});
    answer(1);
    EXPECT_EQ(mall->bagPanel(0), nullptr) << "removed at once";
    EXPECT_NE(mall->bagPanel(1), nullptr);
    reloadProfile();
    EXPECT_TRUE(profile()->getIsNewPlayBag());
    EXPECT_EQ(profile()->getGoldCount(), 200);
    EXPECT_EQ(profile()->allProps[3], 1);
    EXPECT_EQ(profile()->allProps[7], 1);
    closeMall(mall);
    UI_MallLayer* again = openMall();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->bagPanel(0), nullptr);
    EXPECT_NE(again->bagPanel(2), nullptr);
}

TEST_F(MallTest, ANegativeGoldCountIsShownAsZeroAndSaved)
{
    profile()->setGoldCount(-40);
    profile()->saveData();
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(text(mall, "gold_label"), "0");
    EXPECT_EQ(savedGold(), 0);
}

TEST_F(MallTest, ASecondBuyButtonWithTheBuyDialogOpenDoesNothing)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    mall->addBuy(2);
    ze::Node* first = mall->getChildByTag(UI_MallLayer::kBuyDialogTag);
    ASSERT_NE(first, nullptr);
    mall->addBuy(10);
    int dialogs = 0;
    for (ze::Node* child : mall->getChildren())
        dialogs += dynamic_cast<UI_BuyLayer*>(child) != nullptr;
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(mall->getChildByTag(UI_MallLayer::kBuyDialogTag), first);
}

TEST_F(MallTest, AnApprovalAfterTheMallClosedIsCreditedOnceAndShownOnTheMap)
{
    profile()->setGoldCount(10);
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    buyPack(mall, 0);
    closeMall(mall);
    ASSERT_EQ(map->getChildByTag(UI_MallLayer::kMapTag), nullptr);
    EXPECT_EQ(mapGold(), "10");
    answer(4);
    EXPECT_EQ(profile()->getGoldCount(), 610);
    EXPECT_EQ(savedGold(), 610);
    EXPECT_EQ(mapGold(), "610");
    answer(4);
    EXPECT_EQ(profile()->getGoldCount(), 610);
}

TEST_F(MallTest, ClosingRefreshesTheOpenerByItsTag)
{
    ASSERT_NE(openMap(), nullptr);
    ze::Node* gates = openGates(1);
    ASSERT_NE(gates, nullptr);
    auto* mall = UI_MallLayer::create(KMALL_props);
    ASSERT_NE(mall, nullptr);
    gates->addChild(mall, 1, UI_MallLayer::kGatesTag);
    step(0.2f);
    profile()->setGoldCount(321);
    mall->exitCallBack();
    EXPECT_EQ(mapGold(), "321") << "the gates dialog's mall refreshes the map under it";
    step(0.3f);
    EXPECT_EQ(gates->getChildByTag(UI_MallLayer::kGatesTag), nullptr);
}

// --- buy dialog ---------------------------------------------------------------------------------

namespace {

class BuyTest : public ShopFixture {
protected:
    UI_BuyLayer* openBuy(ze::Node* opener, int kind, int tag, int z = 1)
    {
        auto* buy = UI_BuyLayer::create(kind);
        if (buy)
            opener->addChild(buy, z, tag);
        frame();
        return buy;
    }
};

}  // namespace

TEST_F(BuyTest, TheCountStaysBetweenOneAndItsCap)
{
    ASSERT_NE(openMap(), nullptr);
    UI_BuyLayer* buy = openBuy(map, 2, UI_BuyLayer::kGatesTag);
    ASSERT_NE(buy, nullptr);
    tap(buy, "release");
    EXPECT_EQ(buy->count(), 1);
    EXPECT_EQ(text(buy, "label_count"), "1");
    tap(buy, "add");
    tap(buy, "add");
    EXPECT_EQ(text(buy, "label_count"), "3");
    EXPECT_EQ(text(buy, "label_gold"), "300");
    buy->setCount(UI_BuyLayer::kMaxCount);
    tap(buy, "add");
    EXPECT_EQ(buy->count(), UI_BuyLayer::kMaxCount);
}

TEST_F(BuyTest, ThreeHeartsForThirtyGoldAreSavedWithTheirClock)
{
    setPlayer(3, 3, 5);
    profile()->setGoldCount(100);
    ASSERT_NE(openMap(), nullptr);
    const float clock = session().heartTimer;
    UI_BuyLayer* buy = openBuy(map, KBUY_heart, UI_BuyLayer::kGatesTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(text(buy, "label_shi"), "10");
    EXPECT_EQ(text(buy, "label_zhe"), "12");
    buy->setCount(3);
    EXPECT_TRUE(buy->buy());
    EXPECT_FLOAT_EQ(session().heartTimer, clock + 360);
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), 70);
    EXPECT_EQ(profile()->getHeartCount(), 8);
    EXPECT_FLOAT_EQ(profile()->getHeartTimer(), clock + 360);
}

TEST_F(BuyTest, APropIsSavedBeforeTheDialogGoes)
{
    profile()->setGoldCount(1000);
    ASSERT_NE(openMap(), nullptr);
    ze::Node* gates = openGates(1);
    ASSERT_NE(gates, nullptr);
    UI_BuyLayer* buy = openBuy(gates, 9, UI_BuyLayer::kGatesTag);
    ASSERT_NE(buy, nullptr);
    buy->setCount(1);
    tap(buy, "buy");
    EXPECT_EQ(gates->getChildByTag(UI_BuyLayer::kGatesTag), nullptr);
    EXPECT_EQ(text(map, "gold_label"), "400");
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), 400);
    EXPECT_EQ(profile()->allProps[8], 1);
}

TEST_F(BuyTest, ShortOfGoldInTheMallTheMallShowsItsGoldTab)
{
    profile()->setGoldCount(50);
    ASSERT_NE(openMap(), nullptr);
    auto* mall = UI_MallLayer::create(KMALL_props);
    ASSERT_NE(mall, nullptr);
    map->addChild(mall, 0, UI_MallLayer::kMapTag);
    mall->updateList(KMALL_props);
    mall->addBuy(4);
    auto* buy = dynamic_cast<UI_BuyLayer*>(mall->getChildByTag(UI_MallLayer::kBuyDialogTag));
    ASSERT_NE(buy, nullptr);
    EXPECT_FALSE(buy->buy());
    EXPECT_EQ(mall->currentTab(), KMALL_gold);
    EXPECT_EQ(mall->getChildByTag(UI_MallLayer::kBuyDialogTag), nullptr);
    EXPECT_EQ(profile()->getGoldCount(), 50);
    EXPECT_EQ(profile()->allProps[3], 0);
}

TEST_F(BuyTest, ShortOfGoldFromTheGatesAMallOpensOverTheDialogAndReturnsToIt)
{
    ASSERT_NE(openMap(), nullptr);
    ze::Node* gates = openGates(1);
    ASSERT_NE(gates, nullptr);
    UI_BuyLayer* buy = openBuy(gates, 3, UI_BuyLayer::kGatesTag);
    ASSERT_NE(buy, nullptr);
    buy->setCount(4);
    EXPECT_FALSE(buy->buy());
    auto* mall = dynamic_cast<UI_MallLayer*>(buy->getChildByTag(UI_BuyLayer::kMallOverTag));
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->getLocalZOrder(), 0);
    buy->buy();
    int malls = 0;
    for (ze::Node* child : buy->getChildren())
        malls += dynamic_cast<UI_MallLayer*>(child) != nullptr;
    EXPECT_EQ(malls, 1);
    step(0.2f);
    mall->exitCallBack();
    step(0.3f);
    EXPECT_EQ(buy->getChildByTag(UI_BuyLayer::kMallOverTag), nullptr);
    EXPECT_EQ(gates->getChildByTag(UI_BuyLayer::kGatesTag), buy);
    EXPECT_EQ(buy->count(), 4);
}

TEST(BuyPictures, KindOneShowsTheChallengePictureOnlyInChallengeMode)
{
    struct Case {
        int kind, mode;
        const char* picture;
    };
    const Case cases[] = {
        {1, CurMode_gate, "f_plist/fruit_P_0.png"},      {1, CurMode_challenge, "f_challenge/challenge_pp0.png"},
        {5, CurMode_challenge, "f_plist/fruit_P_4.png"}, {6, CurMode_gate, "f_challenge/challenge_pp1.png"},
        {9, CurMode_gate, "f_challenge/challenge_pp4.png"}, {10, CurMode_challenge, "f_map/map_A_7.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_BuyLayer::pictureOf(c.kind, c.mode), c.picture) << c.kind << " " << c.mode;
    const int prices[] = {200, 100, 100, 300, 200, 300, 300, 500, 600, 10};
    for (int kind = 1; kind <= UI_BuyLayer::kKinds; ++kind)
        EXPECT_EQ(UI_BuyLayer::unitPrice(kind), prices[kind - 1]) << kind;
    EXPECT_EQ(UI_BuyLayer::unitPrice(0), 0);
    EXPECT_EQ(UI_BuyLayer::create(11), nullptr);
}
