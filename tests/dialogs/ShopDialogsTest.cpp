// The mall, the buy dialog, the gift and time bags and the exit dialog in-process, over the
// screens that open them, with payments answered through the host bridge's ledger.
#include "ShopFixture.h"

#include <array>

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
#include "Tools/ShopBot.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"

namespace {

// The mall hangs on the map under the map's mall tag here. Tests compare three views of the gold:
// the live profile, the saved one and the labels on the mall and map.
class MallTest : public ShopFixture {
protected:
    // Reuses a map that is already open, so a test can close the mall and open another over the
    // same map. Returns null when the map or the mall cannot be made. The short step lets the new
    // mall run before it is used.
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
    // The mall comes up on its bags tab, so the gold list is selected before the pack's button is
    // pressed. The tests below see pack 0 charged as feed id 4, pack 1 as 5 and pack 3 as 7.
    void buyPack(UI_MallLayer* mall, int pack)
    {
        mall->updateList(KMALL_gold);
        tap(DialogNodes::find(mall->list(KMALL_gold), "p" + std::to_string(pack)), "button");
    }
    // The mall leaves its parent during the 0.3 s step, not at once, so its pointer must not be
    // used after this call.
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
    // The map from the first pass serves the later ones, because openMall opens a map when there
    // is none yet.
    for (int kind : {0, 1, 2, 7}) {
        UI_MallLayer* mall = openMall(kind);
        ASSERT_NE(mall, nullptr) << kind;
        EXPECT_EQ(mall->currentTab(), KMALL_bag) << kind;
        for (int tab = 0; tab < UI_MallLayer::kTabs; ++tab) {
            EXPECT_EQ(mall->list(tab)->isVisible(), tab == KMALL_bag) << kind << " list " << tab;
            auto* button = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(mall, "Button" + std::to_string(tab)));
            ASSERT_NE(button, nullptr);
            // The button of the current tab is the disabled one, and its "z0" child is what marks
            // it as selected.
            EXPECT_EQ(button->isEnabled(), tab != KMALL_bag) << kind << " tab " << tab;
            EXPECT_EQ(DialogNodes::find(button, "z0")->isVisible(), tab == KMALL_bag);
        }
        // Taken off directly so that the next kind opens with no earlier mall under the same tag.
        mall->removeFromParent();
    }
}

TEST_F(MallTest, PropsTabShowsPricesAndUndiscountedPrices)
{
    UI_MallLayer* mall = openMall();
    ASSERT_NE(mall, nullptr);
    const int shown[] = {200, 100, 100, 300, 200, 200, 300, 300, 500, 600, 10};
    // The undiscounted price is the selling price × 1.25, rounded down: 200 gives 250, and 10
    // gives 12.5, shown as 12.
    const int before[] = {250, 125, 125, 375, 250, 250, 375, 375, 625, 750, 12};
    for (int k = 0; k < UI_MallLayer::kPropItems; ++k) {
        // Items sit four to a row, so item 10 is in row 10 / 4 = 2 at panel 10 % 4 = 2. Both
        // tables above need an entry for each of the kPropItems items.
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
    // The press only sends a request to the host. The 1000 gold of pack 1 comes with the answer,
    // taking 50 to 1050 in the profile, in the saved data and on the mall's label.
    ASSERT_EQ(host.charged, std::vector<int>{5});
    EXPECT_EQ(profile()->getGoldCount(), 50) << "nothing before the host answers";
    answer(5);
    EXPECT_EQ(profile()->getGoldCount(), 1050);
    EXPECT_EQ(savedGold(), 1050);
    EXPECT_EQ(text(mall, "gold_label"), "1050");
    // The first answer has used up the waiting request, so the same feed id arriving again must
    // leave the total alone.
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
    // One request is still open after the first answer, so the wait has to be tracked per request
    // and not as a flag that any answer clears. Pack 0 pays 600 and pack 3 pays 3000, which makes
    // the 3600 below.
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
    // An answer of 0 is the host's refusal. It must clear the wait as an approval does, or the
    // ledger would go on expecting an answer.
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
    // Feed id 1 pays this bag: 200 gold and one each of props 3 and 7. The panel goes from the
    // open mall without the mall being rebuilt.
    answer(1);
    EXPECT_EQ(mall->bagPanel(0), nullptr) << "removed at once";
    EXPECT_NE(mall->bagPanel(1), nullptr);
    // Reading the profile back from its saved form makes the checks below cover what was written,
    // not just what is in memory.
    reloadProfile();
    EXPECT_TRUE(profile()->getIsNewPlayBag());
    EXPECT_EQ(profile()->getGoldCount(), 200);
    EXPECT_EQ(profile()->allProps[3], 1);
    EXPECT_EQ(profile()->allProps[7], 1);
    closeMall(mall);
    UI_MallLayer* again = openMall();
    ASSERT_NE(again, nullptr);
    // The saved purchase flag keeps the bag out of a mall created later, while the other bags are
    // still offered.
    EXPECT_EQ(again->bagPanel(0), nullptr);
    EXPECT_NE(again->bagPanel(2), nullptr);
}

TEST_F(MallTest, ANegativeGoldCountIsShownAsZeroAndSaved)
{
    profile()->setGoldCount(-40);
    // Saved while still negative, so the zero found by savedGold can only have been written while
    // the map and the mall were opening.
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
    // A different kind from the first, so the call cannot pass as a repeat of the same request.
    mall->addBuy(10);
    int dialogs = 0;
    // Counted by type, because a second dialog added under another tag would escape the tag
    // lookup. The pointer check after it shows that the first dialog was not swapped for a new
    // one.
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
    // Closed while the request is still open. The wait must outlive the dialog that started it,
    // since the credit has to reach the profile and the map's label with no mall left.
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
    // Placed on the gates dialog under kGatesTag, not on the map under kMapTag. The refresh on
    // closing has to reach the map, which is then the opener's parent and not the opener.
    gates->addChild(mall, 1, UI_MallLayer::kGatesTag);
    step(0.2f);
    // Changing the profile directly leaves the map's label out of date, so a label of 321 proves
    // that closing refreshed it.
    profile()->setGoldCount(321);
    mall->exitCallBack();
    // Checked before any step: the refresh belongs to exitCallBack itself, while the mall's
    // removal is checked after a further 0.3 s.
    EXPECT_EQ(mapGold(), "321") << "the gates dialog's mall refreshes the map under it";
    step(0.3f);
    EXPECT_EQ(gates->getChildByTag(UI_MallLayer::kGatesTag), nullptr);
}

// --- buy dialog ---------------------------------------------------------------------------------

namespace {

class BuyTest : public ShopFixture {
protected:
    // The tag tells the dialog's place on its opener, so it must match the opener used. Kinds
    // count from 1 and props from 0: buying kind 9 adds to allProps[8].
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
    // The count starts at 1, so lowering it must have no effect.
    tap(buy, "release");
    EXPECT_EQ(buy->count(), 1);
    EXPECT_EQ(text(buy, "label_count"), "1");
    tap(buy, "add");
    tap(buy, "add");
    EXPECT_EQ(text(buy, "label_count"), "3");
    // Kind 2 costs 100 gold, so a count of 3 shows 3 × 100 = 300.
    EXPECT_EQ(text(buy, "label_gold"), "300");
    // Set to the cap directly, so a single press of "add" tests the upper limit.
    buy->setCount(UI_BuyLayer::kMaxCount);
    tap(buy, "add");
    EXPECT_EQ(buy->count(), UI_BuyLayer::kMaxCount);
}

TEST_F(BuyTest, ThreeHeartsForThirtyGoldAreSavedWithTheirClock)
{
    setPlayer(3, 3, 5);
    profile()->setGoldCount(100);
    ASSERT_NE(openMap(), nullptr);
    // Read just before the purchase, as the expected clock is relative to it.
    const float clock = session().heartTimer;
    UI_BuyLayer* buy = openBuy(map, KBUY_heart, UI_BuyLayer::kGatesTag);
    ASSERT_NE(buy, nullptr);
    EXPECT_EQ(text(buy, "label_shi"), "10");
    EXPECT_EQ(text(buy, "label_zhe"), "12");
    buy->setCount(3);
    EXPECT_TRUE(buy->buy());
    // Three hearts move the clock on by 360, or 120 a heart. They cost 3 × 10 = 30 gold, so 100
    // becomes 70, and 5 hearts become 8.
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
    // One of kind 9 costs 600, leaving 400 of 1000. The map's label has to follow even though the
    // dialog was opened from the gates dialog above it.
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
    // Kind 4 costs 300 gold apiece, so 50 cannot pay for even one.
    mall->addBuy(4);
    auto* buy = dynamic_cast<UI_BuyLayer*>(mall->getChildByTag(UI_MallLayer::kBuyDialogTag));
    ASSERT_NE(buy, nullptr);
    // A failed purchase inside the mall removes the buy dialog and switches the mall's tab, so buy
    // must not be used after this call. Neither gold nor prop 3 changes.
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
    // Four of kind 3 cost 400, more than the player has. The count is also a value to recognise
    // when the mall closes again.
    buy->setCount(4);
    EXPECT_FALSE(buy->buy());
    auto* mall = dynamic_cast<UI_MallLayer*>(buy->getChildByTag(UI_BuyLayer::kMallOverTag));
    ASSERT_NE(mall, nullptr);
    EXPECT_EQ(mall->getLocalZOrder(), 0);
    // Trying again with the mall already open must not stack a second one on the dialog.
    buy->buy();
    int malls = 0;
    for (ze::Node* child : buy->getChildren())
        malls += dynamic_cast<UI_MallLayer*>(child) != nullptr;
    EXPECT_EQ(malls, 1);
    step(0.2f);
    mall->exitCallBack();
    step(0.3f);
    EXPECT_EQ(buy->getChildByTag(UI_BuyLayer::kMallOverTag), nullptr);
    // The mall was a child of the buy dialog, so closing it uncovers the same dialog with its
    // count of 4 intact.
    EXPECT_EQ(gates->getChildByTag(UI_BuyLayer::kGatesTag), buy);
    EXPECT_EQ(buy->count(), 4);
}

TEST(BuyPictures, KindOneShowsTheChallengePictureOnlyInChallengeMode)
{
    struct Case {
        int kind, mode;
        const char* picture;
    };
    // Kind 1 is checked in both modes. Kind 5 keeps its fruit picture in challenge mode, and kinds
    // 6 and 9 use challenge pictures in gate mode: their picture number is the kind less 5, so 9
    // gives 4.
    const Case cases[] = {
        {1, CurMode_gate, "f_plist/fruit_P_0.png"},      {1, CurMode_challenge, "f_challenge/challenge_pp0.png"},
        {5, CurMode_challenge, "f_plist/fruit_P_4.png"}, {6, CurMode_gate, "f_challenge/challenge_pp1.png"},
        {9, CurMode_gate, "f_challenge/challenge_pp4.png"}, {10, CurMode_challenge, "f_map/map_A_7.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UI_BuyLayer::pictureOf(c.kind, c.mode), c.picture) << c.kind << " " << c.mode;
    // Kinds start at 1, so the price of a kind is at index kind − 1. A kind of 0 costs 0, and kind
    // 11 yields no dialog.
    const int prices[] = {200, 100, 100, 300, 200, 300, 300, 500, 600, 10};
    for (int kind = 1; kind <= UI_BuyLayer::kKinds; ++kind)
        EXPECT_EQ(UI_BuyLayer::unitPrice(kind), prices[kind - 1]) << kind;
    EXPECT_EQ(UI_BuyLayer::unitPrice(0), 0);
    EXPECT_EQ(UI_BuyLayer::create(11), nullptr);
}

// --- gift bag, time bag, exit dialog ------------------------------------------------------------

namespace {

// Covers the dialogs of the gift roll and the exit dialog that can follow them. The session
// carries the place and the bag type between them, so the helpers set it before a dialog is made.
class GiftTest : public ShopFixture {
protected:
    // The gift dialog of bagType offered at where over host, as the roll opens it.
    // Held, so the test may still ask a closed offer whether it is open.
    ze::RefPtr<UI_GiftLayer> offer(ze::Node* host, int where, int bagType)
    {
        // create() takes no arguments, so the place and the bag type have to be in the session
        // before it is called.
        session().giftWhere = where;
        session().giftBagType = bagType;
        ze::RefPtr<UI_GiftLayer> gift(UI_GiftLayer::create());
        if (gift)
            host->addChild(gift, GiftBagRoll::kGiftDialogZOrder);
        step(0.7f);  // the gift bag has popped in
        return gift;
    }
    // Sets the host's rates for bag types 0 to 2 at one place and turns the rates on. With {0, 0,
    // 100} type 2 is the one a roll can give.
    void allowBags(int where, std::array<int, 3> rates)
    {
        session().host.ratesOn = 1;
        for (int bag = 0; bag < 3; ++bag)
            session().host.giftRates[where][bag] = rates[static_cast<size_t>(bag)];
    }
    // Finds a direct child of type T, or null when there is none. A second match fails the test
    // but does not stop it, and the last match is returned.
    template <typename T>
    static T* only(ze::Node* host)
    {
        T* found = nullptr;
        for (ze::Node* child : host->getChildren())
            if (auto* t = dynamic_cast<T*>(child)) {
                EXPECT_EQ(found, nullptr) << "two dialogs of one kind";
                found = t;
            }
        return found;
    }
    // A closed dialog has no parent. Asking this of a closed dialog needs a reference that keeps
    // it alive, such as the one offer returns.
    static bool open(ze::Node* dialog) { return dialog && dialog->getParent(); }
};

}  // namespace

TEST_F(GiftTest, AFreeBagShowsOnlyItsClaimButtonAndPaysAHundredGold)
{
    ASSERT_NE(openMap(), nullptr);
    profile()->setGoldCount(5);
    ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 0);
    ASSERT_NE(gift, nullptr);
    // Buttons that do not apply are scaled to 0, not made invisible, so the scale is what tells
    // whether one is on offer.
    EXPECT_FLOAT_EQ(scaleOf(gift, "btn_buy"), 0);
    EXPECT_FLOAT_EQ(scaleOf(gift, "btn_queren"), 0);
    EXPECT_FLOAT_EQ(scaleOf(gift, "exit"), 0) << "a free bag has no close button";
    EXPECT_EQ(gift->mainButton(), DialogNodes::find(gift, "btn_lingqu"));
    EXPECT_FALSE(DialogNodes::find(gift, "img_xxf")->isVisible());
    EXPECT_TRUE(DialogNodes::find(gift, "gift0")->isVisible());
    EXPECT_FALSE(DialogNodes::find(gift, "gift1")->isVisible());
    tap(gift, "btn_lingqu");
    // The free bag's 100 gold is added at the press, 5 + 100 = 105, with no request to the host.
    EXPECT_EQ(profile()->getGoldCount(), 105);
    EXPECT_EQ(savedGold(), 105);
    EXPECT_EQ(text(map, "gold_label"), "105");
    EXPECT_TRUE(host.charged.empty());
    EXPECT_EQ(only<UI_GiftLayer>(map), nullptr);
    // A giftWhere of −1 means that no offer is pending any more.
    EXPECT_EQ(session().giftWhere, -1);
}

TEST_F(GiftTest, TheHostsButtonStylePicksThePaidBagsButton)
{
    ASSERT_NE(openMap(), nullptr);
    struct Case {
        int style;
        const char* main;
    };
    // Styles 0 and 2 give the same button; style 1 alone selects "btn_queren".
    for (const Case& c : {Case{0, "btn_buy"}, Case{1, "btn_queren"}, Case{2, "btn_buy"}}) {
        session().host.buyButtonStyle = c.style;
        ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 1);
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->mainButton(), DialogNodes::find(gift, c.main)) << c.style;
        // 0.715 is the middle of the pulse from 0.69 to 0.74. The tolerance of 0.03 accepts 0.685
        // to 0.745, so the check holds wherever the pulse stands.
        EXPECT_NEAR(gift->mainButton()->getScaleX(), 0.715f, 0.03f) << "pulsing between 0.69 and 0.74";
        EXPECT_FLOAT_EQ(scaleOf(gift, "exit"), 1) << c.style;
        // Bag 1 always sells as feed id 2, whatever the host's price for the moment says.
        EXPECT_EQ(text(DialogNodes::find(gift, "img_xxf"), "text_price"), "15") << "the offer names its price";
        gift->removeFromParent();
    }
}

TEST_F(GiftTest, TheHostMayHideThePaidBagsCloseButton)
{
    ASSERT_NE(openMap(), nullptr);
    host.hideGiftClose = true;
    ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 2);
    ASSERT_NE(gift, nullptr);
    EXPECT_FLOAT_EQ(scaleOf(gift, "exit"), 0);
}

TEST_F(GiftTest, APaidBagIsChargedAtItsPriceAndCreditedWhenApproved)
{
    ASSERT_NE(openMap(), nullptr);
    // The host's price for the place decides how a type 2 bag is charged: 26 here leads to feed id
    // 7, while the exit offer further down is priced 5 and charged as feed id 4.
    session().host.giftPrice[GiftBagRoll::kWhereMap] = 26;
    ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 2);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(text(DialogNodes::find(gift, "img_xxf"), "text_price"), "26");
    EXPECT_EQ(text(DialogNodes::find(gift, "img_xianjia"), "text_price"), "26");
    gift->mainButton()->setScale(1);
    tap(gift, gift->mainButton()->getName());
    tap(gift, gift->mainButton()->getName());
    ASSERT_EQ(host.charged, std::vector<int>{7}) << "one request however often it is pressed";
    answer(7);
    reloadProfile();
    // The approved bag pays 2500 gold and ten each of props 0 and 8, read back from the saved
    // profile. Approval also closes the dialog.
    EXPECT_EQ(profile()->getGoldCount(), 2500);
    EXPECT_EQ(profile()->allProps[0], 10);
    EXPECT_EQ(profile()->allProps[8], 10);
    EXPECT_FALSE(open(gift));
}

TEST_F(GiftTest, ClosingTheTitlesTypeOneBagLetsTheRollTryTypeTwo)
{
    ASSERT_NE(openMap(), nullptr);
    // Types 0 and 1 have a rate of 0, so the bag that follows the declined one can only be type 2.
    allowBags(GiftBagRoll::kWhereTitle, {0, 0, 100});
    ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereTitle, 1);
    ASSERT_NE(gift, nullptr);
    tap(gift, "exit");
    EXPECT_FALSE(open(gift));
    // This dialog was opened by the game on closing the first, not by the helper, so it is looked
    // up on the map and then held like the others.
    ze::RefPtr<UI_GiftLayer> next(only<UI_GiftLayer>(map));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->bagType(), 2);
    EXPECT_EQ(next->where(), GiftBagRoll::kWhereTitle);
    EXPECT_EQ(session().giftWhere, GiftBagRoll::kWhereTitle);
    // Gives the new bag the same time to pop in that offer() gives, before its close button is
    // pressed.
    step(0.7f);
    tap(next, "exit");
    EXPECT_EQ(only<UI_GiftLayer>(map), nullptr) << "no bag after type 2";
    EXPECT_TRUE(host.charged.empty());
}

TEST_F(GiftTest, AtTheBackKeyTheExitDialogOffersTheBagUnlessItWasBought)
{
    ASSERT_NE(openMap(), nullptr);
    struct Case {
        bool buy;
        int form;
    };
    // Declining leads to the form that still offers the bag; buying leads to the plain quit form,
    // since nothing is left to sell.
    for (const Case& c : {Case{false, KEXIT_offer}, Case{true, KEXIT_quit}}) {
        ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereTitleBack, 1);
        ASSERT_NE(gift, nullptr);
        if (c.buy) {
            gift->mainButton()->setScale(1);
            tap(gift, gift->mainButton()->getName());
            answer(2);
        } else {
            tap(gift, "exit");
        }
        auto* exit = dynamic_cast<UI_ExitLayer*>(map->getChildByTag(GiftBagRoll::kExitDialogTag));
        ASSERT_NE(exit, nullptr) << c.buy;
        EXPECT_EQ(exit->form(), c.form) << c.buy;
        EXPECT_EQ(exit->getLocalZOrder(), GiftBagRoll::kExitDialogZOrder);
        EXPECT_EQ(exit->getPosition(), ze::Vec2(0, 0));
        EXPECT_FALSE(open(gift));
        // The exit dialog has a fixed tag, so it is cleared for the second case to find its own
        // dialog.
        exit->removeFromParent();
    }
    // One of the two passes bought, so the total is a single type 1 bag of 1500.
    EXPECT_EQ(profile()->getGoldCount(), 1500);
}

TEST_F(GiftTest, TheFreeTimeBagAddsTenSecondsAndOneOfPropsTwoAndThree)
{
    GameScene* play = openPlay({PlayRequest::Level, 1});
    ASSERT_NE(play, nullptr);
    // Paused so that the clock stands still between reading elapsed and comparing it.
    play->pauseGame();
    const float elapsed = play->box()->clock.elapsed;
    ze::RefPtr<UI_GiftLayer> gift = offer(play, GiftBagRoll::kWhereTimeBag, 0);
    ASSERT_NE(gift, nullptr);
    EXPECT_TRUE(DialogNodes::find(gift, "z1")->isVisible()) << "button style 0 shows the take face";
    EXPECT_FLOAT_EQ(scaleOf(gift, "exit"), 0);
    tap(gift, "start");
    // Seconds are granted by lowering the elapsed time: 10 less elapsed is 10 more to play.
    EXPECT_FLOAT_EQ(play->box()->clock.elapsed, elapsed - 10);
    reloadProfile();
    EXPECT_EQ(profile()->allProps[2], 1);
    EXPECT_EQ(profile()->allProps[3], 1);
    EXPECT_FALSE(open(gift));
}

TEST_F(GiftTest, APaidTimeBagApprovedAfterItClosedGivesItsSecondsToThePlayStillOpen)
{
    GameScene* play = openPlay({PlayRequest::Level, 1});
    ASSERT_NE(play, nullptr);
    session().host.buyButtonStyle = 1;
    // The host's price of 12 appears in "label1", and "label0" shows twice that, 24.
    session().host.giftPrice[GiftBagRoll::kWhereTimeBag] = 12;
    play->pauseGame();
    ze::RefPtr<UI_GiftLayer> gift = offer(play, GiftBagRoll::kWhereTimeBag, 1);
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(text(gift, "label1"), "12");
    EXPECT_EQ(text(gift, "label0"), "24");
    EXPECT_TRUE(DialogNodes::find(gift, "z0")->isVisible());
    tap(gift, "start");
    ASSERT_EQ(host.charged, std::vector<int>{2});
    // Closed with the charge still unanswered, so the later credit has to find the play without
    // help from the dialog.
    tap(gift, "exit");
    EXPECT_FALSE(open(gift));
    // Paused again after the dialog has closed, so that the only change in elapsed comes from the
    // answer.
    play->pauseGame();
    const float elapsed = play->box()->clock.elapsed;
    answer(2);
    // The paid bag grants 40 seconds where the free one grants 10, and ten each of props 2 and 3
    // where the free one gives one.
    EXPECT_FLOAT_EQ(play->box()->clock.elapsed, elapsed - 40);
    EXPECT_EQ(profile()->allProps[2], 10);
    EXPECT_EQ(profile()->allProps[3], 10);
}

TEST_F(GiftTest, TheExitOfferSellsOnlyARolledPaidBagAndStaysOpenWhenRefused)
{
    ASSERT_NE(openMap(), nullptr);
    session().giftBagType = 0;
    UI_ExitLayer::openOn(map, KEXIT_offer, GiftBagRoll::kWhereTitleBack);
    auto* exit = dynamic_cast<UI_ExitLayer*>(map->getChildByTag(GiftBagRoll::kExitDialogTag));
    ASSERT_NE(exit, nullptr);
    step(0.2f);
    tap(exit->panel(), "sure");
    EXPECT_TRUE(host.charged.empty()) << "bag type 0 is not for sale";
    // Changed while the dialog is open: the bag type and price are looked up at the press, not
    // when the dialog is created.
    session().giftBagType = 2;
    session().host.giftPrice[GiftBagRoll::kWhereTitleBack] = 5;
    tap(exit->panel(), "sure");
    ASSERT_EQ(host.charged, std::vector<int>{4});
    // A refusal credits nothing and leaves the dialog in place, so the next press can send a
    // second request.
    answer(0);
    EXPECT_TRUE(open(exit));
    EXPECT_EQ(profile()->getGoldCount(), 0);
    tap(exit->panel(), "sure");
    EXPECT_EQ(host.charged.size(), 2u);
    answer(4);
    EXPECT_EQ(savedGold(), 2500);
    EXPECT_EQ(profile()->allProps[8], 10);
    // The end of the game is checked after one more frame, once the credit has been seen in the
    // saved profile.
    frame();
    EXPECT_TRUE(ze::Director::getInstance()->isEnded()) << "the game closes after the purchase";
}

TEST_F(GiftTest, StayingClosesTheExitDialogSoTheNextBackKeyCanOpenItAgain)
{
    ASSERT_NE(openMap(), nullptr);
    for (int form : {KEXIT_quit, KEXIT_offer}) {
        // Stands for a back key press that has opened the dialog. The flag must be cleared on
        // closing, or the key would stay blocked.
        session().keyBackOpen = true;
        UI_ExitLayer::openOn(map, form, GiftBagRoll::kWhereTitleBack);
        auto* exit = dynamic_cast<UI_ExitLayer*>(map->getChildByTag(GiftBagRoll::kExitDialogTag));
        ASSERT_NE(exit, nullptr) << form;
        step(0.2f);
        tap(exit->panel(), "cancle");
        EXPECT_EQ(map->getChildByTag(GiftBagRoll::kExitDialogTag), nullptr) << form;
        EXPECT_FALSE(session().keyBackOpen);
    }
    EXPECT_EQ(UI_ExitLayer::create(3), nullptr);
    // Form 3 makes no dialog, so openOn itself has to clear the flag; no button would ever do it.
    session().keyBackOpen = true;
    UI_ExitLayer::openOn(map, 3, GiftBagRoll::kWhereTitleBack);
    EXPECT_FALSE(session().keyBackOpen) << "no dialog: the back key is free again";
}

TEST_F(GiftTest, TheBotTakesAFreeBagAndStaysWhenAskedToLeave)
{
    ASSERT_NE(openMap(), nullptr);
    // Started before the offer so that the bot is already running when the dialog appears.
    ShopBot::start(3);
    ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 0);
    ASSERT_NE(gift, nullptr);
    step(1.5f);
    // The bot may act during the step inside offer() or in this one, so the held pointer is asked
    // and not the map.
    EXPECT_FALSE(open(gift));
    EXPECT_EQ(profile()->getGoldCount(), 100);
    UI_ExitLayer::openOn(map, KEXIT_quit, GiftBagRoll::kWhereTitleBack);
    // Asked to quit, the bot has to press the button that stays, which removes the dialog while
    // the game goes on.
    step(1.5f);
    EXPECT_EQ(map->getChildByTag(GiftBagRoll::kExitDialogTag), nullptr);
    // The bot is started and stopped through static calls, not owned by the fixture, so it is
    // stopped here before the test ends.
    ShopBot::stop();
}

TEST_F(GiftTest, TheBotTakesOrDeclinesPaidBagsThroughTheirButtons)
{
    ASSERT_NE(openMap(), nullptr);
    ShopBot::start(3);
    int taken = 0;
    int declined = 0;
    for (int offerNumber = 0; offerNumber < 8; ++offerNumber) {
        // The list of charges grows across the offers, so a longer list than before this offer is
        // the sign that the bot chose to buy.
        const size_t asked = host.charged.size();
        ze::RefPtr<UI_GiftLayer> gift = offer(map, GiftBagRoll::kWhereMap, 1);
        ASSERT_NE(gift, nullptr);
        step(1.5f);
        if (host.charged.size() > asked) {
            ++taken;
            // The bot only presses the button; the test plays the host and approves, which credits
            // the bag and closes it.
            answer(2);
        } else {
            ++declined;
        }
        EXPECT_FALSE(open(gift)) << offerNumber;
    }
    ShopBot::stop();
    // Eight offers must include both outcomes, so a bot that does the same thing each time fails.
    EXPECT_GT(taken, 0);
    EXPECT_GT(declined, 0);
    // Declined bags must add nothing: with three taken, for example, the total is 3 × 1500 = 4500.
    EXPECT_EQ(profile()->getGoldCount(), 1500 * taken);
}
