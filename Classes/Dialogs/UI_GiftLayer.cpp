/*
 * Runs one gift-bag offer from opening to close. The where-code taken from the session picks the
 * layout, and the bag type decides between a free bag and a paid one. The main button leads to
 * take(): a free bag is credited on the spot, while a paid one waits in m_requestId until
 * onPaymentSettled brings the answer. After a payout afterPayout runs before exitCallBack, because
 * it still needs the parent that closing removes. m_closing and m_requestId keep a second press
 * from taking the bag again.
 */
#include "Dialogs/UI_GiftLayer.h"

#include <string>

#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/TimeBagSeconds.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ShopLedger.h"
#include "Dialogs/ShopProducts.h"
#include "Dialogs/UI_ExitLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Host/HostCallsOut.h"
#include "Scene/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace {

constexpr int kGiftPictures = 3;

std::string numbered(const char* stem, int i) { return stem + std::to_string(i); }

// Shows the picture of bagType among "gift0".."gift2" under holder; the shown one, or null.
ze::Node* showBag(ze::Node* holder, int bagType)
{
    // Pictures missing from the layout are skipped. With bagType 1, "gift0" and "gift2" are hidden
    // and "gift1" is returned; a type without a picture leaves the result null.
    ze::Node* shown = nullptr;
    for (int i = 0; i < kGiftPictures; ++i) {
        ze::Node* picture = DialogNodes::find(holder, numbered("gift", i));
        if (!picture)
            continue;
        picture->setVisible(i == bagType);
        if (i == bagType)
            shown = picture;
    }
    return shown;
}

bool backKeyMoment(int where) { return where == GiftBagRoll::kWhereTitleBack || where == GiftBagRoll::kWhereResultBack; }

}  // namespace

UI_GiftLayer* UI_GiftLayer::create()
{
    auto* layer = new UI_GiftLayer();
    return DialogNodes::finishCreate(layer, layer->initWithWhere(session().giftWhere));
}

// Pairs with the listen() in initWithWhere. A layer destroyed after a failed set-up also comes
// through here without having listened.
UI_GiftLayer::~UI_GiftLayer() { ShopLedger::leave(PayGift, this); }

bool UI_GiftLayer::isTimeBag() const { return m_where == GiftBagRoll::kWhereTimeBag; }

bool UI_GiftLayer::initWithWhere(int where)
{
    if (!ze::Layer::init())
        return false;
    // Set before the layout is chosen, because isTimeBag() reads it.
    m_where = where;
    m_bagType = 0;
    m_notReceived = 1;
    ze::Node* layout = DialogNodes::loadLayout(isTimeBag() ? "f_giftbag/giftbagtime.csb" : "f_giftbag/giftbag.csb");
    m_panel = DialogNodes::require(layout, "Panel_main");
    m_child = DialogNodes::require(m_panel, "Panel_child");
    if (!m_child)
        return false;
    if (!(isTimeBag() ? setUpTimeBag(layout) : setUpGiftBag(layout)))
        return false;
    addChild(layout);
    // Listening starts only after the set-up has succeeded.
    ShopLedger::listen(PayGift, this);
    return true;
}

// Accepts types 0 (free) and 1 (paid); any other value falls back to the free bag. Fails without
// the "start" button, which initButtons1 uses unchecked.
bool UI_GiftLayer::setUpTimeBag(ze::Node*)
{
    m_bagType = session().giftBagType;
    if (m_bagType < 0 || m_bagType > 1) {
        ze::log("UI_GiftLayer: no time bag of type %d; the free one is offered", m_bagType);
        m_bagType = 0;
    }
    ze::Node* bag = showBag(m_child, m_bagType);
    if (bag && m_bagType == 1) {
        // "label0" shows twice the price charged: a price of 6 gives "6" in "label1" and "12" in
        // "label0".
        const int price = session().host.giftPrice[GiftBagRoll::kWhereTimeBag].load();
        DialogNodes::setText(DialogNodes::find(bag, "label1"), std::to_string(price));
        DialogNodes::setText(DialogNodes::find(bag, "label0"), std::to_string(2 * price));
    }
    if (!DialogNodes::require(m_child, "start"))
        return false;
    initButtons1(m_bagType);
    return true;
}

bool UI_GiftLayer::setUpGiftBag(ze::Node*)
{
    // Pops in from nothing: past its final size to 0.95 in 0.4 s, then back in two steps to rest
    // at 0.85 after 0.6 s.
    m_child->setScale(0);
    m_child->runAction(ze::Sequence::create({ze::ScaleTo::create(0.4f, 0.95f), ze::ScaleTo::create(0.1f, 0.9f),
                                             ze::ScaleTo::create(0.1f, 0.85f)}));
    if (ze::Node* ring = DialogNodes::find(m_child, "gift_line_circle"))
        ring->runAction(ze::RepeatForever::create(ze::RotateBy::create(1, 90)));
    // Outside codes 0 to 11 the session's type is ignored and the bag stays the free type 0 set in
    // initWithWhere.
    if (m_where >= 0 && m_where <= 11) {
        m_bagType = session().giftBagType;
        ze::log("m_giftType =========%d", m_bagType);
        ze::log("__giftAddLayerType =========%d", m_where);
    }
    if (m_bagType < 0 || m_bagType >= kGiftPictures) {
        ze::log("UI_GiftLayer: no gift bag of type %d; the free one is offered", m_bagType);
        m_bagType = 0;
    }
    ze::Node* bag = showBag(m_child, m_bagType);
    ze::Node* holder = DialogNodes::find(m_child, "img_xxf");
    if (holder && m_bagType == 0)
        holder->setVisible(false);
    if (m_bagType == 2) {
        // The range check keeps a foreign where-code from indexing past giftPrice; such a code
        // shows a price of 0.
        const int price = m_where >= 0 && m_where < HostValues::kWhereCodes ? session().host.giftPrice[m_where].load() : 0;
        DialogNodes::setText(DialogNodes::find(holder, "text_price"), std::to_string(price));
        DialogNodes::setText(DialogNodes::find(DialogNodes::find(bag, "img_xianjia"), "text_price"), std::to_string(price));
    }
    // All three faces must exist, since initButtons picks one of them by style and uses it without
    // a null check.
    for (const char* name : {"btn_buy", "btn_queren", "btn_lingqu"})
        if (!DialogNodes::require(m_child, name))
            return false;
    initButtons();
    return true;
}

void UI_GiftLayer::initButtons()
{
    // Every button starts at scale 0; then just the chosen face gets its size back, and wireClose
    // restores "exit" for a paid bag.
    for (const char* name : {"btn_buy", "btn_queren", "btn_lingqu", "exit"})
        if (ze::Node* button = DialogNodes::find(m_child, name))
            button->setScale(0);
    // A paid bag is always sold through a buy or confirm face: any style but 1 shows "buy", so a
    // paid bag never wears the free bag's "claim".
    const char* main = m_bagType == 0 ? "btn_lingqu"
                       : session().host.buyButtonStyle.load() == 1 ? "btn_queren"
                                                                   : "btn_buy";
    m_mainButton = DialogNodes::find(m_child, main);
    m_mainButton->setScale(0.74f);
    // Breathes between 0.74 and 0.69, 2.2 s a cycle, starting from the scale set above so that the
    // first beat doesn't jump.
    m_mainButton->runAction(ze::RepeatForever::create(
        ze::Sequence::create({ze::ScaleTo::create(1.1f, 0.69f), ze::ScaleTo::create(1.1f, 0.74f)})));
    // Not held: the buttons live inside the dialog, so a hold would keep it alive for ever.
    UI_GiftLayer* self = this;
    DialogButtons::wireRelease(m_mainButton, [self] {
        DialogButtons::click();
        self->take();
    }, main);
    if (m_bagType != 0)
        wireClose();
}

// The time bag has a single button with two faces: "z0" shows for any style but 0, "z1" for style
// 0. The close button is hidden first and comes back for the paid type alone.
void UI_GiftLayer::initButtons1(int bagType)
{
    m_mainButton = DialogNodes::find(m_child, "start");
    const bool buyFace = session().host.buyButtonStyle.load() != 0;
    if (ze::Node* z0 = DialogNodes::find(m_mainButton, "z0"))
        z0->setVisible(buyFace);
    if (ze::Node* z1 = DialogNodes::find(m_mainButton, "z1"))
        z1->setVisible(!buyFace);
    UI_GiftLayer* self = this;
    DialogButtons::wire(m_mainButton, DialogButtons::kDialogPress, [self] {
        DialogButtons::click();
        self->take();
    }, "start");
    if (ze::Node* exit = DialogNodes::find(m_child, "exit"))
        exit->setScale(0);
    if (bagType >= 1)
        wireClose();
}

// Called for paid bags only, so a free bag leaves m_closeButton null and can be left just by
// taking it.
void UI_GiftLayer::wireClose()
{
    m_closeButton = DialogNodes::find(m_child, "exit");
    if (!m_closeButton) {
        ze::log("UI_GiftLayer: the offer has no close button");
        return;
    }
    m_closeButton->setScale(1);
    m_closeButton->setVisible(true);
    UI_GiftLayer* self = this;
    DialogButtons::wireRelease(m_closeButton, [self] {
        DialogButtons::click();
        self->exitCallBack();
    }, "exit");
    needToHideCloseButton(neeedToHideGiftCloseButton(m_where));
}

// Hides by scale, like initButtons; does nothing while m_closeButton is unset.
void UI_GiftLayer::needToHideCloseButton(bool hide)
{
    if (hide && m_closeButton)
        m_closeButton->setScale(0);
}

// Ignores presses while closing or while a request is open. Feed id 0 means there is nothing to
// charge, so the bag is paid out and the dialog closed at once.
void UI_GiftLayer::take()
{
    if (m_closing || m_requestId != 0)
        return;
    const int feedId = ShopProducts::bagFeedId(m_where, m_bagType);
    if (feedId == 0) {
        getAward();
        exitCallBack();
        return;
    }
    // An id of 0 leaves the dialog as it was, so the button can be pressed again.
    m_requestId = ShopLedger::request(PayGift, feedId, ShopProducts::giftBag(m_where, m_bagType));
}

// The free path does itself what the ledger does for a paid bag: credit and save. A failed save is
// logged, but the payout goes on.
void UI_GiftLayer::getAward()
{
    const Product bag = ShopProducts::giftBag(m_where, m_bagType);
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    ShopProducts::creditGiftBag(bag, *profile);
    if (!ShopProducts::isEmpty(bag) && !profile->saveData())
        ze::log("UI_GiftLayer: the free bag could not be saved");
    afterPayout();
}

void UI_GiftLayer::afterPayout()
{
    if (isTimeBag()) {
        // The waiting seconds are taken only when the parent is a play that can receive them;
        // otherwise they are left untouched.
        if (auto* play = dynamic_cast<GameScene*>(getParent()))
            play->addTime(TimeBagSeconds::take(), -1);
        else
            ze::log("UI_GiftLayer: the time bag is not over a play; its seconds wait for the next play");
    }
    // exitCallBack passes this flag to the exit dialog, so it has to change before the close.
    if (backKeyMoment(m_where))
        m_notReceived = 0;
    ShopLedger::refreshGold();
}

// An answer for another request, or one that arrives after closing, goes to settleLate and must
// not touch this dialog. A matching answer closes it whatever the outcome, but only Credited runs
// afterPayout.
void UI_GiftLayer::onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome)
{
    if (request.id != m_requestId || m_closing) {
        ShopLedger::settleLate(request, outcome);
        return;
    }
    // Cleared before exitCallBack, which would otherwise treat the settled time-bag request as
    // still open.
    m_requestId = 0;
    if (outcome == PaymentLedger::Outcome::Credited) {
        afterPayout();
        ze::log("m_keybackIsBuySuccess ===============update==============%d", m_notReceived);
    }
    exitCallBack();
}

// Runs once, however often it is called. Codes 0 to 8 and the time bag carry on with the next type
// (after bag 0 comes 1), back-key moments open the exit dialog, and any other code simply closes
// and leaves giftWhere alone.
void UI_GiftLayer::exitCallBack()
{
    if (m_closing)
        return;
    m_closing = true;
    // The player closed before the answer came, so the request id and the play are handed over
    // while the parent is still known.
    if (m_requestId != 0 && isTimeBag())
        ShopLedger::keepTimeBag(m_requestId, dynamic_cast<GameScene*>(getParent()));
    ze::log("exitCallBack     %d", m_where);
    // Keeps the layer alive until this method returns, since removeFromParent may drop the last
    // other reference.
    ze::RefPtr<UI_GiftLayer> self(this);
    ze::Node* parent = getParent();
    if (m_where >= 0 && m_where <= 8) {
        ze::log("StartScene   this  update  %d", m_bagType);
        // Cleared before carrying on; doing it afterwards would wipe a where-code set for a
        // following offer.
        session().giftWhere = -1;
        GiftBagRoll::carryOn(parent, m_where, m_bagType + 1);
    } else if (backKeyMoment(m_where)) {
        session().giftWhere = -1;
        UI_ExitLayer::openOn(parent, m_notReceived, m_where);
    } else if (isTimeBag()) {
        session().giftWhere = -1;
        GiftBagRoll::carryOn(parent, m_where, m_bagType + 1);
    }
    ze::log("removeFromParent");
    removeFromParent();
}
