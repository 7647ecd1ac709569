/*
 * Builds the shop dialog from a stored layout and keeps its tabs, labels and buttons in step with
 * the player's profile. initWithKind checks the nodes it depends on, fills in the props, wires the
 * buttons and then registers with the payment ledger; the destructor leaves it again. A tap on a
 * pack or bag sends a request through pay, and the answer comes back later through
 * onPaymentSettled, which redraws the gold label. A tap on a prop opens the buy dialog instead.
 * m_closing is shared by pay, addBuy and exitCallBack, so nothing new starts once the exit motion
 * is under way.
 */
#include "Dialogs/UI_MallLayer.h"

#include <string>

#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/GatesOpener.h"
#include "Dialogs/ShopLedger.h"
#include "Dialogs/ShopOpener.h"
#include "Dialogs/ShopProducts.h"
#include "Effects/PanelMotion.h"
#include "Scene/GiftBagHost.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Widget.h"

namespace {

// Indexed by prop item, counted row by row across the props tab: item 5 is row 1, column 1.
constexpr int kPropPrice[UI_MallLayer::kPropItems] = {200, 100, 100, 300, 200, 200, 300, 300, 500, 600, 10};
// Not a one-to-one mapping: items 0 and 5 both open kind 1, so a kind cannot be turned back into
// an item index.
constexpr int kPropBuyKind[UI_MallLayer::kPropItems] = {1, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10};
constexpr int kPacks = 4;
constexpr int kBags = 3;
constexpr int kPropRows = 3;
constexpr int kPropColumns = 4;

std::string numbered(const char* stem, int i) { return stem + std::to_string(i); }

// A null node, or one that does not scroll, fails the cast and is left alone, so callers need not
// check first.
void hideScrollBar(ze::Node* node)
{
    if (auto* scroll = dynamic_cast<ze::ui::ScrollView*>(node))
        scroll->setScrollBarEnabled(false);
}

// The gold and heart counters of a screen or dialog that opened the shop.
void refreshCounters(ze::Node* opener)
{
    // The three tests are independent rather than else-if, because one opener may implement
    // several of these interfaces. A null opener fails them all.
    if (auto* screen = dynamic_cast<GiftBagHost*>(opener))
        screen->initGold();
    if (auto* gatesOpener = dynamic_cast<GatesOpener*>(opener))
        gatesOpener->initHeart();
    if (auto* shopOpener = dynamic_cast<ShopOpener*>(opener))
        shopOpener->initHeart();
}

}  // namespace

UI_MallLayer* UI_MallLayer::create(int kind)
{
    auto* layer = new UI_MallLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

// Also runs for a mall whose initWithKind gave up before it reached listen.
UI_MallLayer::~UI_MallLayer() { ShopLedger::leave(PayMall, this); }

// 0 means there is no such item, since every price in the table is above zero.
int UI_MallLayer::propPrice(int item) { return item >= 0 && item < kPropItems ? kPropPrice[item] : 0; }

int UI_MallLayer::propBuyKind(int item) { return item >= 0 && item < kPropItems ? kPropBuyKind[item] : 0; }

bool UI_MallLayer::initWithKind(int kind)
{
    if (!ze::Layer::init())
        return false;
    DialogNodes::loadSheets();
    m_layout = DialogNodes::loadLayout("f_mall/mall.csb");
    m_panel = DialogNodes::require(m_layout, "Panel_main");
    ze::Node* listview = DialogNodes::require(m_panel, "listview");
    m_top = DialogNodes::require(listview, "panel_top");
    m_middle = DialogNodes::require(listview, "panel_middle");
    if (!m_panel || !m_top || !m_middle || !DialogNodes::require(m_panel, "gold_label"))
        return false;
    // Checked for every tab before the layout is attached, so a layout lacking a tab's button or
    // list makes creation fail instead of giving a shop with a dead tab.
    for (int tab = 0; tab < kTabs; ++tab)
        if (!DialogNodes::require(m_top, numbered("Button", tab)) || !DialogNodes::require(m_middle, numbered("list", tab)))
            return false;
    addChild(m_layout);
    m_layout->setPosition(0, 960);
    PanelMotion::enterY(m_layout);
    hideScrollBar(listview);
    // The range test relies on the KMALL values running without gaps from gold (0) to props (2).
    if (kind < KMALL_gold || kind > KMALL_props) {
        ze::log("UI_MallLayer: no tab %d; the gold tab is chosen", kind);
        kind = KMALL_gold;
    }
    initProps();
    // Every tab starts unselected, so only the one chosen below shows its list.
    for (int tab = 0; tab < kTabs; ++tab)
        setTabFace(tab, false);
    updateList(kind);
    initButtons(kind);
    initGold();
    // Registered last, so an answer from the ledger can only reach a mall whose labels and lists
    // are already in place.
    ShopLedger::listen(PayMall, this);
    return true;
}

ze::Node* UI_MallLayer::list(int tab) const { return DialogNodes::find(m_middle, numbered("list", tab)); }

ze::Node* UI_MallLayer::bagPanel(int bag) const { return DialogNodes::find(list(KMALL_bag), numbered("p", bag)); }

// Lays the items over a grid of 3 rows by 4 columns, item k sitting at row k / 4, column k % 4.
// initButtons uses the same arithmetic to find the buttons, so the two must change together.
void UI_MallLayer::initProps()
{
    ze::Node* rows = list(KMALL_props);
    for (int r = 0; r < kPropRows; ++r) {
        ze::Node* row = DialogNodes::find(rows, numbered("listview", r));
        hideScrollBar(row);
        for (int c = 0; c < kPropColumns; ++c) {
            const int k = kPropColumns * r + c;
            // The grid has 12 cells for 11 items: row 2, column 3 would be item 11, which has no
            // price.
            if (k >= kPropItems)
                break;
            ze::Node* frame = DialogNodes::find(DialogNodes::find(row, numbered("panel", c)), "frame");
            if (!frame) {
                ze::log("UI_MallLayer: prop item %d has no frame", k);
                continue;
            }
            auto* picture = dynamic_cast<ze::Sprite*>(DialogNodes::find(frame, "s_props"));
            // This sprite is never shown. It is held just long enough to hand its frame to the
            // picture already in the layout.
            ze::RefPtr<ze::Sprite> source(getSpriteById(k));
            if (picture && source)
                picture->setSpriteFrame(source->getSpriteFrame());
            ze::Node* prices = DialogNodes::find(frame, "frame1");
            DialogNodes::setText(DialogNodes::find(prices, "label_shi"), std::to_string(kPropPrice[k]));
            // Shows the price as if it were 80% of this figure: 300 gives 375. Multiplying first
            // matters, as 10 / 8 alone is 1 in integers; the fraction is dropped, so 10 gives 12.
            DialogNodes::setText(DialogNodes::find(prices, "label_zhe"), std::to_string(kPropPrice[k] * 10 / 8));
        }
    }
}

void UI_MallLayer::updateList(int tab)
{
    if (tab < 0 || tab >= kTabs) {
        ze::log("UI_MallLayer: no tab %d", tab);
        return;
    }
    // The old tab is switched off before the new one goes on, so choosing the current tab again
    // still ends with it selected.
    setTabFace(m_curTab, false);
    m_curTab = tab;
    setTabFace(m_curTab, true);
}

void UI_MallLayer::setTabFace(int tab, bool selected)
{
    auto* button = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(m_top, numbered("Button", tab)));
    if (!button)
        return;
    // The selected button is raised over its neighbours and disabled, so it cannot be tapped again
    // while its list is showing.
    button->setLocalZOrder(selected ? 3 : 1);
    button->setEnabled(!selected);
    if (ze::Node* z0 = DialogNodes::find(button, "z0"))
        z0->setVisible(selected);
    if (ze::Node* z1 = DialogNodes::find(button, "z1"))
        z1->setVisible(!selected);
    if (ze::Node* content = list(tab))
        content->setVisible(selected);
}

// The tab passed in is ignored; the bags end up selected whatever initWithKind chose.
void UI_MallLayer::initButtons(int)
{
    // Not held: the buttons live inside the mall, so a hold would keep it alive for ever.
    UI_MallLayer* self = this;
    DialogButtons::wire(DialogNodes::find(m_panel, "exit"), ze::Vec2(0.9f, 0.9f), [self] {
        DialogButtons::click();
        SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
        self->exitCallBack();
    }, "exit");
    for (int tab = 0; tab < kTabs; ++tab) {
        DialogButtons::wireRelease(DialogNodes::find(m_top, numbered("Button", tab)), [self, tab] {
            DialogButtons::click();
            self->updateList(tab);
        }, "tab");
        hideScrollBar(list(tab));
        updateList(KMALL_bag);
    }
    for (int pack = 0; pack < kPacks; ++pack) {
        ze::Node* panel = DialogNodes::find(list(KMALL_gold), numbered("p", pack));
        DialogButtons::wire(DialogNodes::find(panel, "button"), DialogButtons::kDialogPress, [self, pack] {
            DialogButtons::click();
            self->pay(packFeedId(pack));
        }, "gold pack");
    }
    // Done before the bags are wired: the loop below then finds no button for bag 0 and skips it.
    // Bags are looked up by name, not by place in the list, so bags 1 and 2 keep their own feed
    // ids.
    if (PublicApi::GetInstance()->getUserData()->getIsNewPlayBag())
        removeNewPlayerBag();
    for (int bag = 0; bag < kBags; ++bag) {
        ze::Node* button = DialogNodes::find(bagPanel(bag), "button");
        if (!button)
            continue;
        button->setVisible(true);
        DialogButtons::wireRelease(button, [self, bag, button] {
            button->setScale(1);
            DialogButtons::click();
            self->pay(bagFeedId(bag));
        }, "bag");
    }
    ze::Node* rows = list(KMALL_props);
    for (int k = 0; k < kPropItems; ++k) {
        // Reverses the grid of initProps: item 9 is in listview2, panel1.
        ze::Node* item = DialogNodes::find(DialogNodes::find(rows, numbered("listview", k / kPropColumns)),
                                           numbered("panel", k % kPropColumns));
        DialogButtons::wireRelease(DialogNodes::find(DialogNodes::find(item, "node"), "button"), [self, k] {
            DialogButtons::click();
            ze::log("%d", k);
            // The dialog takes a buy kind, not an item index: item 5 opens kind 1.
            self->addBuy(kPropBuyKind[k]);
        }, "prop");
    }
}

void UI_MallLayer::initGold()
{
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    if (profile->getGoldCount() < 0) {
        // A negative count shown as 0 must also be 0 on disk, or the next launch shows it again.
        profile->setGoldCount(0);
        if (!profile->saveData())
            ze::log("UI_MallLayer: the corrected gold count could not be saved");
    }
    DialogNodes::setText(DialogNodes::find(m_panel, "gold_label"), std::to_string(profile->getGoldCount()));
}

// Ids 5 to 9 restart their file numbers at 0, so id 7 loads challenge_pp2. Ids outside 0..11 give
// null, which callers must check.
ze::Sprite* UI_MallLayer::getSpriteById(int id)
{
    if (id >= 0 && id <= 4)
        return DialogNodes::sprite("f_plist/fruit_P_" + std::to_string(id) + ".png");
    if (id >= 5 && id <= 9)
        return DialogNodes::sprite("f_challenge/challenge_pp" + std::to_string(id - 5) + ".png");
    if (id == 10)
        return DialogNodes::sprite("f_map/map_A_7.png");
    if (id == 11)
        return DialogNodes::sprite("f_mall/mall_D_diamond.png");
    return nullptr;
}

void UI_MallLayer::addBuy(int kind)
{
    if (m_closing)
        return;
    DialogNodes::openOver(this, LAYER_BUY, kind, kBuyDialogTag);
}

// Only files the request. Nothing is granted here; the outcome arrives in onPaymentSettled.
void UI_MallLayer::pay(int feedId)
{
    if (m_closing)
        return;
    ShopLedger::request(PayMall, feedId, ShopProducts::mall(feedId));
}

void UI_MallLayer::onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome)
{
    if (outcome == PaymentLedger::Outcome::Credited) {
        // The bag is recognised by the product code in the request, so its panel goes only when
        // that very product was credited.
        if (request.product.code == ShopProducts::kNewPlayerBagFeedId)
            removeNewPlayerBag();
        ShopLedger::refreshGold();
    }
    initGold();
}

void UI_MallLayer::removeNewPlayerBag()
{
    auto* bags = dynamic_cast<ze::ui::ListView*>(list(KMALL_bag));
    // Null once the panel has gone, which makes a second call harmless.
    ze::Node* panel = bagPanel(0);
    if (!bags || !panel)
        return;
    const int index = bags->getIndex(panel);
    // A negative index means the list does not count the panel among its items. It must not reach
    // the cast, where -1 would become a huge size_t.
    if (index >= 0)
        bags->removeItem(static_cast<size_t>(index));
    else
        panel->removeFromParent();
}

// Reads the parent and the tag, so it has to run while the mall is still attached; exitCallBack
// therefore calls it before the exit motion starts.
void UI_MallLayer::refreshOpener()
{
    ze::Node* opener = getParent();
    if (!opener)
        return;
    switch (getTag()) {
    case kChallengeTag:
    case kMapTag:
        refreshCounters(opener);
        break;
    case kGatesTag:
        // Under this tag the opener is itself a child of the screen that owns the counters, hence
        // one parent further up.
        refreshCounters(opener->getParent());
        break;
    case kAddTimeTag:
        if (auto* offer = dynamic_cast<ShopOpener*>(opener))
            offer->resumeLabel();
        break;
    default:
        break;
    }
}

void UI_MallLayer::exitCallBack()
{
    if (m_closing)
        return;
    m_closing = true;
    refreshOpener();
    // Held by the motion's callback so that the mall is still there when it removes itself. Unlike
    // a hold in a button, this one ends with the action.
    ze::RefPtr<UI_MallLayer> self(this);
    PanelMotion::exitY(m_layout, ze::CallFunc::create([self] { self->removeFromParent(); }));
}
