/*
 * Connects the shop dialogs to the payment ledger, so that an answer goes to the newest open
 * dialog of its channel, or to a fallback listener when none is open. install() sets the creditors
 * and first listeners; dialogs then pair listen() with leave(), and both end in tellLedger(),
 * which chooses the listener again. A play that bought a time bag is remembered by request id, so
 * a late credit can still reach it while it runs. refreshGold() redraws the gold counters found
 * below a node.
 */
#include "Dialogs/ShopLedger.h"

#include <map>
#include <vector>

#include "Data/TimeBagSeconds.h"
#include "Dialogs/ShopProducts.h"
#include "Dialogs/UI_MallLayer.h"
#include "Host/HostBridge.h"
#include "Scene/GameScene.h"
#include "Scene/GiftBagHost.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr PayChannel kShopChannels[] = {PayMall, PayGift, PayExit};

// The kept pointer is only compared, never followed, since its play may be gone; the result is the
// node found in the running scene.
GameScene* runningPlay(const GameScene* play)
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    auto* current = running ? dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag)) : nullptr;
    return current && current == play ? current : nullptr;
}

// Answers for a channel whose dialog has closed (or never opened in this run).
class LateCredits : public PaymentLedger::Listener {
public:
    void onPaymentSettled(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome) override
    {
        // Looked up for every outcome, as the entry is dropped below after a failed payment too.
        auto kept = m_timeBags.find(request.id);
        if (outcome == PaymentLedger::Outcome::Credited) {
            ze::log("ShopLedger: payment %d (feed id %d) credited after its dialog had closed", request.id,
                    request.feedId);
            if (request.product.kind == ProductKind::GiftBag && request.product.code == ShopProducts::kTimeBagWhere) {
                GameScene* play = kept != m_timeBags.end() ? runningPlay(kept->second) : nullptr;
                // take() hands over all that is owed, so earlier bags come along: 30 s still
                // waiting and 60 s from this one add 90 s.
                if (play)
                    play->addTime(TimeBagSeconds::take(), -1);
                else
                    ze::log("ShopLedger: the play of time bag %d is over; its seconds wait for the next play", request.id);
            }
            ShopLedger::refreshGold();
        }
        if (kept != m_timeBags.end())
            m_timeBags.erase(kept);
    }
    void keep(int requestId, const GameScene* play) { m_timeBags[requestId] = play; }

private:
    // Not held: a play that has ended must be free to go (and nothing may outlive the engine).
    // The play is only reached again through the running scene, where an ended play no longer is.
    std::map<int, const GameScene*> m_timeBags;
};

LateCredits& lateCredits()
{
    // Lives until the program ends, so the pointer given to the ledger stays valid with no dialog
    // open.
    static LateCredits listener;
    return listener;
}

// The open dialogs of each channel, newest last: a mall opened over a buy dialog over a mall
// hands the answers back to the one below when it closes.
std::vector<PaymentLedger::Listener*>& openDialogs(PayChannel channel)
{
    // Indexed by the channel's value, which must lie in 0..kPayChannels - 1.
    static std::vector<PaymentLedger::Listener*> dialogs[kPayChannels];
    return dialogs[channel];
}

// Has to follow each change of a channel's list, or the ledger would go on answering a dialog that
// has left.
void tellLedger(PayChannel channel)
{
    PaymentLedger* ledger = HostBridge::instance().ledger();
    if (!ledger)
        return;
    const auto& open = openDialogs(channel);
    ledger->setListener(channel, open.empty() ? &lateCredits() : open.back());
}

void refreshUnder(ze::Node* node, int depth)
{
    if (auto* screen = dynamic_cast<GiftBagHost*>(node))
        screen->initGold();
    if (auto* mall = dynamic_cast<UI_MallLayer*>(node))
        mall->initGold();
    // Depth counts the levels still to go: from 3, the root and three generations below it are
    // visited.
    if (depth == 0)
        return;
    for (ze::Node* child : node->getChildren())
        refreshUnder(child, depth - 1);
}

}  // namespace

// Has to run once the host bridge has its ledger; before that it registers nothing.
void ShopLedger::install()
{
    PaymentLedger* ledger = HostBridge::instance().ledger();
    if (!ledger) {
        ze::log("ShopLedger: the host bridge has not started; shop payments cannot be credited");
        return;
    }
    ledger->setCreditor(ProductKind::Mall, ShopProducts::creditMall);
    ledger->setCreditor(ProductKind::GiftBag, ShopProducts::creditGiftBag);
    ledger->setCreditor(ProductKind::ExitBag, ShopProducts::creditExitBag);
    // Works from the lists as they stand, so a dialog that called listen() before there was a
    // ledger is connected here.
    for (PayChannel channel : kShopChannels)
        tellLedger(channel);
}

int ShopLedger::request(PayChannel channel, int feedId, const Product& product)
{
    PaymentLedger* ledger = HostBridge::instance().ledger();
    if (!ledger) {
        ze::log("ShopLedger: no payment ledger; feed id %d is not charged", feedId);
        // 0 stands for no request; keepTimeBag() ignores such an id.
        return 0;
    }
    return ledger->request(channel, feedId, product);
}

void ShopLedger::listen(PayChannel channel, PaymentLedger::Listener* dialog)
{
    openDialogs(channel).push_back(dialog);
    tellLedger(channel);
}

// To be called before the dialog is destroyed, since the lists hold plain pointers.
void ShopLedger::leave(PayChannel channel, PaymentLedger::Listener* dialog)
{
    auto& open = openDialogs(channel);
    // Removed by value, not popped, so a dialog below the newest may close first without
    // disturbing the one on top.
    std::erase(open, dialog);
    tellLedger(channel);
}

bool ShopLedger::isWaiting(PayChannel channel)
{
    PaymentLedger* ledger = HostBridge::instance().ledger();
    return ledger && ledger->isWaiting(channel);
}

// Gives an answer the same treatment as one that arrives with no dialog open, including the time
// bag's seconds and the gold refresh.
void ShopLedger::settleLate(const PaymentLedger::Request& request, PaymentLedger::Outcome outcome)
{
    lateCredits().onPaymentSettled(request, outcome);
}

void ShopLedger::keepTimeBag(int requestId, GameScene* play)
{
    if (requestId > 0 && play)
        lateCredits().keep(requestId, play);
}

void ShopLedger::refreshGold(ze::Node* root)
{
    // Without a root the whole running scene is searched; when no scene runs, nothing is redrawn.
    if (!root)
        root = ze::Director::getInstance()->getRunningScene();
    if (root)
        refreshUnder(root, 3);
}
