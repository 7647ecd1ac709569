/*
 * Sells a chosen number of one item for gold, then refreshes whatever opened the dialog. The kind
 * fixes the price, the picture and what is credited, while the node's tag says who the opener is.
 * That tag is read at the moment of buying, closing or opening the mall, so the opener must set it
 * when adding the dialog. A purchase changes the profile, saves it, refreshes the opener and then
 * removes the dialog; too little gold leads to the mall instead.
 */
#include "Dialogs/UI_BuyLayer.h"

#include <string>

#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/GatesOpener.h"
#include "Dialogs/ShopOpener.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_MallLayer.h"
#include "Effects/HeartClock.h"
#include "Scene/GiftBagHost.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

// Kinds start at 1, so kind k is priced at index k - 1: kind 4 costs 300. Adding a kind means
// extending this table and pictureOf() together.
constexpr int kUnitPrice[UI_BuyLayer::kKinds] = {200, 100, 100, 300, 200, 300, 300, 500, 600, 10};

bool knownKind(int kind) { return kind >= 1 && kind <= UI_BuyLayer::kKinds; }

}  // namespace

UI_BuyLayer* UI_BuyLayer::create(int kind)
{
    auto* layer = new UI_BuyLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

// An unknown kind is priced at 0 rather than read outside the table; initWithKind() refuses such
// kinds, so no dialog sells at that price.
int UI_BuyLayer::unitPrice(int kind) { return knownKind(kind) ? kUnitPrice[kind - 1] : 0; }

std::string UI_BuyLayer::pictureOf(int kind, int mode)
{
    // The session's mode matters for kind 1 alone. The other pictures follow from the kind: kind 5
    // gives fruit_P_4 and kind 6 gives challenge_pp1, matching the backpack's pictures for props 4
    // and 5.
    if (kind == 1 && mode == CurMode_challenge)
        return "f_challenge/challenge_pp0.png";
    if (kind >= 1 && kind <= 5)
        return "f_plist/fruit_P_" + std::to_string(kind - 1) + ".png";
    if (kind >= 6 && kind <= 9)
        return "f_challenge/challenge_pp" + std::to_string(kind - 5) + ".png";
    return "f_map/map_A_7.png";
}

bool UI_BuyLayer::initWithKind(int kind)
{
    if (!ze::Layer::init())
        return false;
    // Checked before m_kind is stored, because buy() derives both the price and the prop id from
    // it.
    if (!knownKind(kind)) {
        ze::log("UI_BuyLayer: no product of kind %d", kind);
        return false;
    }
    m_kind = kind;
    ze::log("m_indexButton = %d", m_kind);
    DialogNodes::loadSheets();
    ze::Node* layout = DialogNodes::loadLayout("f_mall/buy/buy.csb");
    m_panel = DialogNodes::require(layout, "Panel_main");
    m_bg = DialogNodes::require(m_panel, "bg");
    // The nodes used later are demanded here, so a layout lacking one makes creation fail instead
    // of a later press.
    for (const char* name : {"exit", "buy", "release", "add", "label_count", "gold", "frame0"})
        if (!DialogNodes::require(m_bg, name))
            return false;
    addChild(layout);
    m_panel->setOpacity(0);
    m_panel->runAction(ze::FadeIn::create(0.2f));
    initButtons();
    initLabel();
    return true;
}

void UI_BuyLayer::initLabel()
{
    m_count = 1;
    updateLabel();
    if (auto* picture = dynamic_cast<ze::Sprite*>(DialogNodes::find(m_bg, "gold"))) {
        // The sprite is made just to borrow its frame; the layout's own node stays in place and
        // shows it.
        if (ze::Sprite* source = DialogNodes::sprite(pictureOf(m_kind, session().curMode)))
            picture->setSpriteFrame(source->getSpriteFrame());
        picture->setScale(1.0f);
    }
    ze::Node* frame = DialogNodes::find(m_bg, "frame0");
    DialogNodes::setText(DialogNodes::find(frame, "label_shi"), std::to_string(unitPrice(m_kind)));
    // The comparison price is the one of which the unit price is 80 percent: 200 shows 250.
    // Multiplying first matters in whole numbers: 10 gives 100 / 8 = 12, while dividing first
    // would give 10.
    DialogNodes::setText(DialogNodes::find(frame, "label_zhe"), std::to_string(unitPrice(m_kind) * 10 / 8));
}

void UI_BuyLayer::updateLabel()
{
    DialogNodes::setText(DialogNodes::find(m_bg, "label_count"), std::to_string(m_count));
    DialogNodes::setText(DialogNodes::find(DialogNodes::find(m_bg, "buy"), "label_gold"),
                         std::to_string(m_count * unitPrice(m_kind)));
}

void UI_BuyLayer::setCount(int count)
{
    // A count out of range is ignored rather than clamped, so pressing "release" at 1 or "add" at
    // kMaxCount leaves both labels unchanged.
    if (count < 1 || count > kMaxCount)
        return;
    m_count = count;
    updateLabel();
}

void UI_BuyLayer::initButtons()
{
    // Not held: the buttons live inside the dialog, so a hold would keep it alive for ever.
    UI_BuyLayer* self = this;
    const ze::Vec2 stepPress(1.1f, 1.1f);
    DialogButtons::wire(DialogNodes::find(m_bg, "release"), stepPress, [self] {
        DialogButtons::click();
        self->setCount(self->m_count - 1);
    }, "release");
    DialogButtons::wire(DialogNodes::find(m_bg, "add"), stepPress, [self] {
        DialogButtons::click();
        self->setCount(self->m_count + 1);
    }, "add");
    DialogButtons::wire(DialogNodes::find(m_bg, "buy"), ze::Vec2(0.9f, 0.9f), [self] { self->buy(); }, "buy");
    // The close button rests at 0.75, so it has its own press rather than the shared one.
    if (auto* exit = dynamic_cast<ze::ui::Widget*>(DialogNodes::find(m_bg, "exit"))) {
        exit->setScale(0.75f);
        exit->addTouchEventListener([self, exit](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            using Touch = ze::ui::Widget::TouchEventType;
            // Dragging must not alter the size, or the first move would undo the pressed look. Any
            // touch type other than BEGAN then restores the resting scale.
            if (type == Touch::MOVED)
                return;
            exit->setScale(type == Touch::BEGAN ? 0.825f : 0.75f);
            if (type == Touch::ENDED) {
                DialogButtons::click();
                self->close();
            }
        });
    }
}

bool UI_BuyLayer::buy()
{
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    // The total is worked out from the count at the moment of the press: 3 of kind 4 cost 900.
    // Holding exactly the total is enough.
    const int total = m_count * unitPrice(m_kind);
    if (profile->getGoldCount() < total) {
        addMall();
        return false;
    }
    if (m_kind == KBUY_heart) {
        profile->setHeartCount(profile->getHeartCount() + m_count);
        // Bought hearts also lengthen the running heart timer by kSecondsPerHeart apiece. The
        // session's value is advanced first and then copied to the profile, so the two agree when
        // saved.
        session().heartTimer += HeartClock::kSecondsPerHeart * static_cast<float>(m_count);
        profile->setHeartTimer(session().heartTimer);
    } else {
        // Props are numbered from 0 and kinds from 1, so kind 1 credits prop 0.
        profile->addPropsCount(m_kind - 1, m_count);
    }
    profile->setGoldCount(profile->getGoldCount() - total);
    // Saved before anything shows it, so a crash now keeps the purchase and its price together.
    if (!profile->saveData())
        ze::log("UI_BuyLayer: the purchase of %d × kind %d could not be saved", m_count, m_kind);
    DialogButtons::click();
    // Must precede the removal, since the opener is found through getParent(). Nothing touches the
    // dialog afterwards because removal may release it.
    refreshOpener();
    removeFromParent();
    return true;
}

void UI_BuyLayer::refreshOpener()
{
    ze::Node* opener = getParent();
    if (!opener)
        return;
    ze::Node* above = opener->getParent();
    // The tag tells where the gold display sits: on the opener itself for the challenge and the
    // mall, on the opener's parent for the gates dialog. An opener of another type fails its cast
    // and gets no refresh.
    switch (getTag()) {
    case kChallengeTag:
        if (auto* dialog = dynamic_cast<ShopOpener*>(opener))
            dialog->updatePanel();
        if (auto* screen = dynamic_cast<GiftBagHost*>(opener))
            screen->initGold();
        break;
    case kGatesTag:
        if (auto* gates = dynamic_cast<UI_GatesLayer*>(opener))
            gates->updatePanel();
        if (auto* map = dynamic_cast<GiftBagHost*>(above))
            map->initGold();
        // The heart display changes only when hearts were bought, so prop purchases skip it.
        if (auto* map = dynamic_cast<GatesOpener*>(above); map && m_kind == KBUY_heart)
            map->initHeart();
        break;
    case kPlayTag:
        if (auto* play = dynamic_cast<GiftBagHost*>(above)) {
            play->updateProps();
            // A purchase does not go through close(), so the play has to be resumed here as well.
            play->resumeGame();
        }
        break;
    case kMallTag:
        if (auto* mall = dynamic_cast<UI_MallLayer*>(opener))
            mall->initGold();
        break;
    default:
        break;
    }
}

void UI_BuyLayer::addMall()
{
    // Opened from the mall, the dialog switches that mall to its gold list and leaves, rather than
    // putting a second mall on top.
    if (getTag() == kMallTag) {
        if (auto* mall = dynamic_cast<UI_MallLayer*>(getParent()))
            mall->updateList(KMALL_gold);
        removeFromParent();
        return;
    }
    DialogNodes::openOver(this, LAYER_MALL, KMALL_gold, kMallOverTag);
    if (ze::Node* mall = getChildByTag(kMallOverTag))
        mall->setLocalZOrder(0);
}

void UI_BuyLayer::close()
{
    // Leaving without buying must also resume a waiting play. The scene is looked up before
    // removal, while the parent is still known.
    if (getTag() == kPlayTag) {
        ze::Node* opener = getParent();
        if (auto* play = dynamic_cast<GiftBagHost*>(opener ? opener->getParent() : nullptr))
            play->resumeGame();
    }
    removeFromParent();
}
