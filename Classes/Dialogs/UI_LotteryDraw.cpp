/*
 * Runs a six-card lucky draw: the cards are shown face up, turned over, shuffled on screen, and
 * one may be picked for free. The prizes are dealt out anew only at the pick, so the shuffle is
 * mere show. The picked card is paid at once, then turns, and reveal() opens the rest and offers
 * them together, free on first use and through the payment ledger later. m_kinds and m_amounts
 * hold the prize of each slot and drive both the pictures and the payouts. m_picked, m_allPaid and
 * m_requestId guard against paying twice.
 */
#include "Dialogs/UI_LotteryDraw.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/PulseButton.h"
#include "Dialogs/WindowShade.h"
#include "Host/HostBridge.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/events/NotificationCenter.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLayoutFile = "f_lotterydraw/lotterydraw.csb";
constexpr const char* kAwardAllNotice = "getAwardAll";
const ze::Vec2 kShuffleCentre(270, 312);
const ze::Vec2 kFlyTarget(140, 55);
constexpr float kFlipStep = 0.3f;
constexpr float kPulse = 1.2f;
constexpr uint8_t kShade = 190;  // the layout's backdrop
const ze::Vec2 kPress(0.911f, 0.911f);

// Card kind → prop (-1: gold).
constexpr int kKindProp[UI_LotteryDraw::kCards] = {0, 2, 3, 1, 4, -1};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

ze::ui::Widget* widget(ze::Node* node) { return dynamic_cast<ze::ui::Widget*>(node); }

// A call step for use inside a flip, so the face changes at the moment the card is edge-on.
ze::FiniteTimeAction* showFace(ze::Node* face, bool shown)
{
    return ze::CallFunc::create([face, shown] { face->setVisible(shown); });
}

}  // namespace

// Maps a roll of 0 to 99 to the slot that randCard swaps with the picked one. Out of 100 rolls, 50
// give slot 5, 22 slot 0, 11 each slots 4 and 2, 5 slot 1 and 1 slot 3. Slots still equal kinds
// here, because nothing is exchanged before the pick: a roll of 60 means kind 0.
int UI_LotteryDraw::targetFor(int roll)
{
    if (roll <= 49)
        return 5;
    if (roll <= 71)
        return 0;
    if (roll <= 82)
        return 4;
    if (roll <= 93)
        return 2;
    if (roll <= 98)
        return 1;
    return 3;
}

// A kind outside the table also gives -1, which the callers read as gold.
int UI_LotteryDraw::propOf(int kind)
{
    return kind >= 0 && kind < kCards ? kKindProp[kind] : -1;
}

UI_LotteryDraw* UI_LotteryDraw::create()
{
    auto* layer = new UI_LotteryDraw();
    // -1 means no card is picked yet; pick() and getAward() test for it.
    layer->m_picked = -1;
    return DialogNodes::finishCreate(layer, layer->init());
}

UI_LotteryDraw::~UI_LotteryDraw()
{
    stopListening();
}

void UI_LotteryDraw::onEnter()
{
    ze::Layer::onEnter();
    WindowShade::shadeMargins(this, kShade);
    ze::NotificationCenter* notices = ze::NotificationCenter::getInstance();
    // The check keeps a second onEnter from adding the observer twice, which would deliver the
    // notice twice.
    if (!notices->hasObserver(this, kAwardAllNotice))
        notices->addObserver(this, [this](ze::Ref* object) { NotificationCallback(object); }, kAwardAllNotice);
}

void UI_LotteryDraw::onExit()
{
    stopListening();
    ze::Layer::onExit();
}

// Called from both onExit and the destructor, so it has to bear running twice. m_listening limits
// the ledger part to a layer that has set itself as listener, and so never clears one set by
// somebody else.
void UI_LotteryDraw::stopListening()
{
    ze::NotificationCenter::getInstance()->removeObserver(this, kAwardAllNotice);
    if (m_listening)
        if (PaymentLedger* ledger = HostBridge::instance().ledger())
            ledger->setListener(PayLottery, nullptr);
    m_listening = false;
}

ze::Node* UI_LotteryDraw::card(int slot) const
{
    return DialogNodes::find(m_table, "image" + std::to_string(slot));
}

ze::Node* UI_LotteryDraw::face(int slot) const
{
    return DialogNodes::find(card(slot), "jb");
}

// Checks the whole layout before anything is shown; the later methods look these nodes up again by
// name and use most of them without a null check.
bool UI_LotteryDraw::init()
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = DialogNodes::loadLayout(kLayoutFile);
    m_panel = DialogNodes::require(layout, "Panel_main");
    m_table = DialogNodes::require(m_panel, "f0");
    if (!m_table)
        return false;
    for (const char* name : {"free", "price", "sure", "exit"}) {
        if (!DialogNodes::require(m_table, name))
            return false;
    }
    // Each card must be a widget, because it takes the click, and its face "jb" needs all four
    // parts.
    for (int slot = 0; slot < kCards; ++slot) {
        ze::Node* jb = DialogNodes::find(card(slot), "jb");
        if (!widget(card(slot)) || !jb || !DialogNodes::find(jb, "d") || !DialogNodes::find(jb, "z") ||
            !DialogNodes::find(jb, "label") || !DialogNodes::find(jb, "b")) {
            ze::log("UI_LotteryDraw: %s lacks card image%d or a part of its face", kLayoutFile, slot);
            return false;
        }
    }
    addChild(layout);
    layout->setPosition(0, 0);
    layout->setOpacity(0);
    layout->runAction(ze::FadeIn::create(0.1f));
    ze::log("UI_LotteryDraw----------------------");

    m_table->setOpacity(0);
    m_table->setScale(0);
    m_table->runAction(ze::Spawn::create(ze::FadeIn::create(0.1f), ze::ScaleTo::create(0.2f, 1)));
    // Deals the starting order, with slot and kind equal: slot 5 holds kind 5, which is gold, 50
    // of it. The amount is stored before inidCard, which prints it on the label.
    for (int slot = 0; slot < kCards; ++slot) {
        m_kinds[slot] = slot;
        m_amounts[slot] = std::array<int, kCards>{1, 2, 1, 2, 1, 50}[slot];
        inidCard(slot, m_kinds[slot]);
    }
    initImages();
    return true;
}

// Pictures follow the kind, but the label follows the slot's amount, so both arrays have to be up
// to date before the call.
void UI_LotteryDraw::inidCard(int slot, int kind)
{
    ze::Node* jb = face(slot);
    if (auto* d = dynamic_cast<ze::Sprite*>(DialogNodes::find(jb, "d")))
        d->setTexture("f_lotterydraw/lotterydraw_d" + std::to_string(kind) + ".png");
    if (auto* z = dynamic_cast<ze::Sprite*>(DialogNodes::find(jb, "z")))
        z->setTexture("f_lotterydraw/lotterydraw_z" + std::to_string(kind) + ".png");
    DialogNodes::setText(DialogNodes::find(jb, "label"), "X" + std::to_string(m_amounts[slot]));
}

// Plays the opening for every card and only then makes it clickable, so no pick can come in during
// the shuffle.
void UI_LotteryDraw::initImages()
{
    ze::RefPtr<UI_LotteryDraw> self(this);
    for (int slot = 0; slot < kCards; ++slot) {
        ze::Node* cardNode = card(slot);
        // Turning face down takes two steps of 0.3 s from 1.0 s on, so it ends at 1.6 s, just as
        // the move below begins.
        cardNode->runAction(ze::Sequence::create(ze::DelayTime::create(1.0f),
                                                 ze::CallFunc::create([self, cardNode] { self->cardFlip(cardNode, 0); })));
        const ze::Vec2 v = kShuffleCentre - cardNode->getPosition();
        const float d = std::sqrt(v.x * v.x + v.y * v.y);
        // Farther cards travel longer and rest less. Up to a distance of 300, t + rest is 2 s: 100
        // gives 1 + 1, 200 gives 1.5 + 0.5. Those cards leave the centre together at 3.6 s and are
        // ready at 5.6 s. Beyond 300 the rest is 0 and the card finishes later.
        const float t = d / 200 + 0.5f;
        const float rest = std::max(1.5f - d / 200, 0.0f);
        cardNode->runAction(ze::Sequence::create(
            ze::DelayTime::create(1.6f),
            ze::EaseSineIn::create(ze::Spawn::create(ze::MoveBy::create(t, v), ze::RotateTo::create(t, 1440))),
            ze::DelayTime::create(rest), ze::EaseSineOut::create(ze::MoveBy::create(t, ze::Vec2(-v.x, -v.y))),
            ze::DelayTime::create(rest), ze::CallFunc::create([self, slot] {
                ze::ui::Widget* button = widget(self->card(slot));
                button->setTouchEnabled(true);
                // The listener stays on the card, a descendant of this layer, so it takes a plain
                // pointer; the counted reference belongs to the action alone.
                button->addClickEventListener([lottery = self.get(), slot](ze::Ref*) { lottery->pick(slot); });
                // One card does this for all of them, so the hint fades in once.
                if (slot == 0)
                    DialogNodes::find(self->m_table, "free")->runAction(ze::FadeIn::create(0.3f));
            })));
    }
}

// A flip squeezes the card to zero width, switches the face and widens it again; an x scale of -1
// is the back, 1 the front. turns 0 closes an open card, -1 opens a closed one, and a positive
// count spins a closed card that many times before it opens and calls reveal().
void UI_LotteryDraw::cardFlip(ze::Node* cardNode, int turns)
{
    ze::Node* jb = DialogNodes::find(cardNode, "jb");
    // These build a new action at each call, because an action keeps its own running state and
    // can't stand twice in a sequence.
    const auto a = []() -> ze::FiniteTimeAction* { return ze::ScaleTo::create(kFlipStep, 0, 1); };
    const auto b = []() -> ze::FiniteTimeAction* { return ze::ScaleTo::create(kFlipStep, -1, 1); };
    const auto d = []() -> ze::FiniteTimeAction* { return ze::ScaleTo::create(kFlipStep, 1, 1); };
    if (turns == 0) {
        cardNode->runAction(ze::Sequence::create(a(), showFace(jb, false), b()));
    } else if (turns == -1) {
        cardNode->runAction(ze::Sequence::create(a(), showFace(jb, true), d()));
    } else if (turns > 0) {
        // Each turn adds four scale steps and the final opening two: 2 turns make 10 steps of 0.3
        // s, 3 s in all.
        std::vector<ze::FiniteTimeAction*> steps;
        for (int i = 0; i < turns; ++i)
            for (ze::FiniteTimeAction* step : {a(), showFace(jb, true), d(), a(), showFace(jb, false), b()})
                steps.push_back(step);
        ze::RefPtr<UI_LotteryDraw> self(this);
        for (ze::FiniteTimeAction* step : {a(), showFace(jb, true), d(), static_cast<ze::FiniteTimeAction*>(ze::CallFunc::create([self] { self->reveal(); }))})
            steps.push_back(step);
        // The easing covers the whole spin, so it slows towards the end without getting longer.
        cardNode->runAction(ze::EaseSineOut::create(ze::Sequence::createWithVector(steps)));
    }
}

// Kind and amount move together; swapping one alone would pay the wrong number of a prize. Equal
// indices change nothing.
void UI_LotteryDraw::exchange(int a, int b)
{
    std::swap(m_kinds[a], m_kinds[b]);
    std::swap(m_amounts[a], m_amounts[b]);
}

void UI_LotteryDraw::randCard(int picked, int target)
{
    exchange(picked, target);
    // Gives 1 or 2. With 0 the next exchange would repeat the first one and undo it.
    const int a = static_cast<int>(1 + ze::CRandom::fraction() * 1.99);
    exchange((picked + a) % kCards, (target + a) % kCards);
    for (int slot = 0; slot < kCards; ++slot)
        inidCard(slot, m_kinds[slot]);
}

// Only the first pick counts. The other cards stay clickable, but m_picked turns their clicks
// away.
void UI_LotteryDraw::pick(int slot)
{
    DialogNodes::find(m_table, "free")->setVisible(false);
    if (m_picked != -1)
        return;
    m_picked = slot;
    const int roll = static_cast<int>(ze::CRandom::fraction() * 99.99);
    // Has to run before the payout and the spin: getAward1 reads the new arrays, and the face must
    // already show the new prize when the card first opens.
    randCard(slot, targetFor(roll));
    // Paid before the card turns: a game closed during the turn keeps the prize.
    getAward1(slot);
    cardFlip(card(slot), 2);
}

// Runs at the end of the picked card's spin. The prize was credited in pick(), so getAward only
// shows it flying off here.
void UI_LotteryDraw::reveal()
{
    for (int slot = 0; slot < kCards; ++slot)
        if (slot != m_picked)
            cardFlip(card(slot), -1);
    getAward(KAWARD_pick);
    initButtons();
}

// Sends a copy of the slot's prize picture to kFlyTarget, shrinking on the way. With closesAfter
// the layer removes itself once the flight ends.
void UI_LotteryDraw::flyOut(int slot, bool closesAfter)
{
    ze::Node* d = DialogNodes::find(face(slot), "d");
    ze::Sprite* prize = DialogNodes::sprite("f_lotterydraw/lotterydraw_d" + std::to_string(m_kinds[slot]) + ".png");
    // Without a picture to fly, the close still has to happen, or the dialog would stay open after
    // its last payout.
    if (!prize || !d) {
        if (closesAfter)
            removeFromParent();
        return;
    }
    // The copy hangs on this layer and not on the card, so the position goes through world space
    // into this layer's coordinates.
    const ze::Vec2 p = convertToNodeSpace(d->getParent()->convertToWorldSpace(d->getPosition()));
    prize->setPosition(p);
    addChild(prize, 1);
    ze::RefPtr<UI_LotteryDraw> self(this);
    prize->runAction(ze::Sequence::create(
        ze::Spawn::create(ze::ScaleBy::create(1.5f, 0.2f),
                          ze::BezierTo::create(1.2f, {kFlyTarget, p + ze::Vec2(-200, 100), p + ze::Vec2(-250, 150)})),
        ze::CallFunc::create([self, closesAfter] {
            if (closesAfter)
                self->removeFromParent();
        }),
        ze::RemoveSelf::create()));
}

// KAWARD_pick only starts the picture's flight; any other value credits the five cards left over,
// once. Before a pick it does nothing, which matters because the notice can arrive at any time.
void UI_LotteryDraw::getAward(KAWARD award)
{
    if (m_picked < 0) {
        ze::log("UI_LotteryDraw: no card is picked yet; nothing to pay");
        return;
    }
    if (award == KAWARD_pick) {
        flyOut(m_picked, false);
        return;
    }
    if (m_allPaid)
        return;
    // Set before crediting, so a repeated call stops at the check above.
    m_allPaid = true;
    const Product cards = otherCards();
    AllUserData* user = profile();
    PaymentLedger::creditContents(cards, *user);
    user->saveData();
    showAll();
}

// Credits the slot as it stands after randCard and saves at once.
void UI_LotteryDraw::getAward1(int slot)
{
    AllUserData* user = profile();
    const int prop = propOf(m_kinds[slot]);
    if (prop < 0)
        user->setGoldCount(user->getGoldCount() + m_amounts[slot]);
    else
        user->addPropsCount(prop, m_amounts[slot]);
    user->saveData();
}

// Adds up what every card but the picked one holds. The free payout and the paid request both use
// this sum. If the picked card was the 50 gold, it is one each of props 0, 3 and 4, two each of
// props 1 and 2, and no gold.
Product UI_LotteryDraw::otherCards() const
{
    Product cards;
    cards.kind = ProductKind::Lottery;
    for (int slot = 0; slot < kCards; ++slot) {
        if (slot == m_picked)
            continue;
        const int prop = propOf(m_kinds[slot]);
        if (prop < 0)
            cards.gold += m_amounts[slot];
        else
            cards.props[static_cast<size_t>(prop)] += m_amounts[slot];
    }
    return cards;
}

void UI_LotteryDraw::showAll()
{
    // The highest slot that wasn't picked closes the dialog: slot 5 as a rule, slot 4 if 5 was
    // picked. Exactly one flight may do so.
    const int last = m_picked == kCards - 1 ? kCards - 2 : kCards - 1;
    for (int slot = 0; slot < kCards; ++slot)
        if (slot != m_picked)
            flyOut(slot, slot == last);
}

void UI_LotteryDraw::initButtons()
{
    // The price stays hidden while the first use is still free.
    DialogNodes::find(m_table, "price")->setVisible(!profile()->getIsFirstUseLotteryDraw());
    ze::Node* sure = DialogNodes::find(m_table, "sure");
    sure->setVisible(true);
    // The buttons' handlers take the lottery by plain pointer: a reference held by its own child
    // would keep it alive for ever.
    PulseButton::wire(sure, kPulse, kPress, [this] {
        DialogButtons::click();
        buyAll();
    }, "sure");
    ze::Node* exit = DialogNodes::find(m_table, "exit");
    exit->setVisible(true);
    DialogButtons::wire(exit, kPress, [this] {
        // Removing the layer could free it while its own button's handler is running; this
        // reference holds it until the handler returns.
        ze::RefPtr<UI_LotteryDraw> keep(this);
        DialogButtons::click();
        removeFromParent();
    }, "exit");
    for (int slot = 0; slot < kCards; ++slot) {
        ze::Node* glow = DialogNodes::find(face(slot), "b");
        glow->setVisible(true);
        glow->setOpacity(0);
        glow->runAction(ze::FadeIn::create(0.5f));
        glow->runAction(ze::RepeatForever::create(ze::RotateBy::create(10, 360)));
    }
}

// Once it gets past the guard, the button stays disabled until offerAgain, or for good when the
// cards are paid.
void UI_LotteryDraw::buyAll()
{
    ze::ui::Widget* sure = widget(DialogNodes::find(m_table, "sure"));
    if (m_allPaid || !sure->isEnabled())
        return;
    AllUserData* user = profile();
    // The offer takes no second press while it pays: a second request would charge twice.
    sure->stopAllActions();
    sure->setEnabled(false);
    if (user->getIsFirstUseLotteryDraw()) {
        // Cleared before getAward, whose save then comes after both changes.
        user->setIsFirstUseLotteryDraw(false);
        getAward(KAWARD_all);
        return;
    }
    PaymentLedger* ledger = HostBridge::instance().ledger();
    if (!ledger) {
        ze::log("UI_LotteryDraw: no payment ledger; the offer stays open");
        offerAgain();
        return;
    }
    // The listener is in place before the request goes out, so an answer can find this layer.
    ledger->setListener(PayLottery, this);
    m_listening = true;
    m_requestId = ledger->request(PayLottery, kBuyAllFeedId, otherCards());
    // An id of 0 means no request was opened and no answer will come, so the button is given back.
    if (m_requestId == 0)
        offerAgain();
}

// Undoes what buyAll did to the button. The pulse was stopped at some point between its sizes, so
// the scale is reset before it starts again.
void UI_LotteryDraw::offerAgain()
{
    ze::Node* sure = DialogNodes::find(m_table, "sure");
    widget(sure)->setEnabled(true);
    sure->setScale(1);
    PulseButton::pulse(sure, kPulse);
}

// Answers to other channels or older requests are ignored. A refusal reopens the offer; the picked
// prize isn't affected.
void UI_LotteryDraw::onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome)
{
    if (request.channel != PayLottery || request.id != m_requestId)
        return;
    m_requestId = 0;
    if (outcome == PaymentLedger::Outcome::Refused) {
        offerAgain();
        return;
    }
    // The ledger has credited and saved the cards already; what is left is to show them.
    m_allPaid = true;
    showAll();
}

// Pays the remaining cards on an outside notice, but only if it carries an object. While a request
// is open it is ignored, since crediting here and again through the ledger would pay the same
// cards twice.
void UI_LotteryDraw::NotificationCallback(ze::Ref* object)
{
    if (!object)
        return;
    if (m_requestId != 0) {
        ze::log("UI_LotteryDraw: getAwardAll while a payment is awaited; the payment's answer pays");
        return;
    }
    getAward(KAWARD_all);
}
