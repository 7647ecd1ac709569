#include "Effects/GiftBagRoll.h"

#include <algorithm>
#include <atomic>

#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GiftBagHost.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Layer.h"

namespace {

bool s_titleRollDone = false;

// Runs what on the host's gift-bag side; a host without one cannot carry on, which is logged.
template <typename What>
void withHost(ze::Node* node, int where, What&& what)
{
    if (GiftBagHost* host = dynamic_cast<GiftBagHost*>(node))
        what(*host);
    else
        ze::log("GiftBagRoll: the screen of gift-bag moment %d does not take the roll's result", where);
}

void openExitDialog(ze::Node* host)
{
    if (host->getChildByTag(GiftBagRoll::kExitDialogTag))
        return;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(LAYER_EXIT, 0);
    if (!dialog) {
        // Nothing will clear the flag the back key set, so free the key here.
        ze::log("GiftBagRoll: no exit dialog; the back key stays available");
        session().keyBackOpen = false;
        return;
    }
    dialog->setPosition(0, 0);
    host->addChild(dialog, GiftBagRoll::kExitDialogZOrder, GiftBagRoll::kExitDialogTag);
}

// What a moment does when no gift bag is shown.
void applyFallback(ze::Node* host, int where)
{
    switch (where) {
    case GiftBagRoll::kWhereLevelPlay:
    case GiftBagRoll::kWhereChallengePlay:
        withHost(host, where, [](GiftBagHost& screen) { screen.setGiftBagState(1); });
        break;
    case GiftBagRoll::kWhereLevelWon:
    case GiftBagRoll::kWhereChallengeWon:
        withHost(host, where, [](GiftBagHost& screen) { screen.addLotteryDraw(); });
        break;
    case GiftBagRoll::kWhereTitleBack:
    case GiftBagRoll::kWhereResultBack:
        openExitDialog(host);
        break;
    case GiftBagRoll::kWhereTimeBag:
        withHost(host, where, [](GiftBagHost& screen) {
            screen.setLastChanceState(1);
            screen.resumeGame();
        });
        break;
    default:
        break;
    }
}

// Rolls bags firstBag.. for where; true when the winner's gift dialog was opened on host.
bool offerGiftBag(ze::Node* host, int where, int firstBag)
{
    std::atomic<int>* rates = session().host.giftBagRates(where);
    if (!rates) {
        ze::log("GiftBagRoll: no gift-bag moment %d", where);
        return false;
    }
    const int lastBag = where == GiftBagRoll::kWhereTimeBag ? 1 : 2;
    for (int bag = std::max(firstBag, 0); bag <= lastBag; ++bag) {
        session().giftBagType = bag;
        const double draw = ze::Random::fraction();
        if (!(draw * 100 < static_cast<float>(rates[bag].load()) && session().host.ratesOn.load() == 1))
            continue;
        session().giftWhere = where;
        if (ze::Layer* gift = PublicApi::GetInstance()->createLayer(LAYER_GIFT, 0)) {
            host->addChild(gift, GiftBagRoll::giftDialogZOrderOn(host));
            return true;
        }
        ze::log("GiftBagRoll: gift bag %d won at moment %d but no gift dialog could be made; going on without it", bag,
                where);
        session().giftWhere = -1;
        return false;
    }
    return false;
}

// The gold display of the screen behind a closed gift dialog (the player may have bought gold).
void refreshGold(ze::Node* host, int where)
{
    switch (where) {
    case GiftBagRoll::kWhereMap:
    case GiftBagRoll::kWhereChallenge:
    case GiftBagRoll::kWhereChallengeDetail:
        withHost(host, where, [](GiftBagHost& screen) { screen.initGold(); });
        break;
    case GiftBagRoll::kWhereGates:  // the gates dialog sits on the map
        withHost(host->getParent(), where, [](GiftBagHost& screen) { screen.initGold(); });
        break;
    default:
        break;
    }
}

}  // namespace

int GiftBagRoll::giftDialogZOrderOn(const ze::Node* host)
{
    const auto* screen = dynamic_cast<const GiftBagHost*>(host);
    return screen ? screen->giftDialogZOrder() : kGiftDialogZOrder;
}

void GiftBagRoll::roll(ze::Node* host, int where)
{
    if (!host) {
        ze::log("GiftBagRoll: gift-bag moment %d rolled without a screen", where);
        return;
    }
    if (where == kWhereTitle) {
        if (s_titleRollDone)
            return;
        s_titleRollDone = true;
    }
    if (!offerGiftBag(host, where, 0))
        applyFallback(host, where);
}

void GiftBagRoll::carryOn(ze::Node* host, int where, int firstBag)
{
    ze::log("type ============= %d", firstBag);
    if (!host) {
        ze::log("GiftBagRoll: gift-bag moment %d continued without a screen", where);
        return;
    }
    refreshGold(host, where);
    if (where == kWhereTimeBag) {  // one time bag per last chance: the play resumes
        withHost(host, where, [](GiftBagHost& screen) { screen.updateProps(); });
        applyFallback(host, where);
        return;
    }
    if (!offerGiftBag(host, where, firstBag))
        applyFallback(host, where);
}
