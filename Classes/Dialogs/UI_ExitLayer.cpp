#include "Dialogs/UI_ExitLayer.h"

#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ShopLedger.h"
#include "Dialogs/ShopProducts.h"
#include "Effects/GiftBagRoll.h"
#include "Host/HostCallsIn.h"
#include "Host/HostCallsOut.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

UI_ExitLayer* UI_ExitLayer::create(int form)
{
    auto* layer = new UI_ExitLayer();
    return DialogNodes::finishCreate(layer, layer->initWithForm(form));
}

UI_ExitLayer::~UI_ExitLayer() { ShopLedger::leave(PayExit, this); }

void UI_ExitLayer::openOn(ze::Node* screen, int form, int where)
{
    if (!screen || screen->getChildByTag(GiftBagRoll::kExitDialogTag))
        return;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(LAYER_EXIT, form);
    if (!dialog) {
        ze::log("UI_ExitLayer: no exit dialog of form %d; the back key stays available", form);
        session().keyBackOpen = false;
        return;
    }
    if (auto* exit = dynamic_cast<UI_ExitLayer*>(dialog))
        exit->setOfferWhere(where);
    dialog->setPosition(0, 0);
    screen->addChild(dialog, GiftBagRoll::kExitDialogZOrder, GiftBagRoll::kExitDialogTag);
}

bool UI_ExitLayer::initWithForm(int form)
{
    if (!ze::Layer::init())
        return false;
    if (form != KEXIT_quit && form != KEXIT_offer) {
        // An empty dialog under the exit tag would stop every later back key from opening one.
        ze::log("UI_ExitLayer: no form %d", form);
        return false;
    }
    m_form = form;
    ze::Node* layout = DialogNodes::loadLayout("f_exit/exit.csb");
    m_panel = DialogNodes::require(layout, form == KEXIT_quit ? "Panel_main" : "Panel_main_goumai");
    ze::Node* bg = DialogNodes::require(m_panel, "bg");
    if (!bg || !DialogNodes::require(bg, "sure") || !DialogNodes::require(bg, "cancle"))
        return false;
    addChild(layout);
    m_panel->setVisible(true);
    bg->setOpacity(0);
    bg->runAction(ze::Spawn::create({ze::FadeIn::create(0.1f), ze::MoveBy::create(0.1f, ze::Vec2(0, -40))}));
    initButtons();
    ShopLedger::listen(PayExit, this);
    return true;
}

void UI_ExitLayer::initButtons()
{
    ze::Node* bg = DialogNodes::find(m_panel, "bg");
    // Not held: the buttons live inside the dialog, so a hold would keep it alive for ever.
    UI_ExitLayer* self = this;
    DialogButtons::wire(DialogNodes::find(bg, "sure"), DialogButtons::kDialogPress, [self] {
        DialogButtons::click();
        if (self->m_form == KEXIT_quit)
            self->leave();
        else
            self->buy();
    }, "sure");
    DialogButtons::wire(DialogNodes::find(bg, "cancle"), DialogButtons::kDialogPress, [self] {
        DialogButtons::click();
        self->stay();
    }, "cancle");
}

void UI_ExitLayer::leave()
{
    session().keyBackOpen = false;
    onKeyDown();
}

void UI_ExitLayer::stay()
{
    session().keyBackOpen = false;
    // The whole dialog goes, not only its layout: an empty one left under the exit tag would keep
    // every later back key from opening the dialog again.
    removeFromParent();
}

void UI_ExitLayer::buy()
{
    if (m_requestId != 0)
        return;
    const int bagType = session().giftBagType;
    const int feedId = bagType == 1 || bagType == 2 ? ShopProducts::bagFeedId(m_where, bagType) : 0;
    if (feedId == 0) {
        ze::log("UI_ExitLayer: no bag of type %d to sell", bagType);
        return;
    }
    m_requestId = ShopLedger::request(PayExit, feedId, ShopProducts::exitBag(m_where, bagType));
}

void UI_ExitLayer::onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome)
{
    if (request.id != m_requestId) {
        ShopLedger::settleLate(request, outcome);
        return;
    }
    m_requestId = 0;
    if (outcome == PaymentLedger::Outcome::Refused)
        return;
    // Credited and saved by the ledger: the game closes after the purchase.
    gameEnd();
}
