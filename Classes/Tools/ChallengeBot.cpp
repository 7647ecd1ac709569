/*
 * Plays the challenge screen and answers add-time offers by sending touches to the event
 * dispatcher. start registers one shared bot with the scheduler, which then calls tick: it first
 * lifts a finger left down, then looks for an offer or a running challenge screen, waits out the
 * thinking time and presses the button that answer or choose returns. An offer goes before the
 * screen. choose and answer only pick a node, so the touch state is changed in press and tick
 * alone.
 */
#include "Tools/ChallengeBot.h"

#include <algorithm>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Dialogs/UI_AddtimeLayer.h"
#include "Dialogs/UI_ChallengeLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace {

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

bool canPayStart()
{
    // A first-player value of -1 lets the start through whatever the gold count.
    return profile()->getIsFirstPlayer_challengeGame() == -1 || profile()->getGoldCount() >= UI_ChallengeLayer::kStartPrice;
}

// A button a player can see and press: shown along with everything above it, and enabled.
ze::Node* pressable(ze::Node* node)
{
    // A null node skips the loop and comes back as null, so a failed find needs no check of its
    // own.
    for (ze::Node* up = node; up; up = up->getParent())
        if (!up->isVisible())
            return nullptr;
    auto* widget = dynamic_cast<ze::ui::Widget*>(node);
    return widget && !widget->isEnabled() ? nullptr : node;
}

UI_AddtimeLayer* runningOffer(ze::Scene* running)
{
    auto* play = dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag));
    return play ? dynamic_cast<UI_AddtimeLayer*>(play->getDialogLayer()->getChildByTag(GameScene::kAddTimeTag)) : nullptr;
}

}  // namespace

ChallengeBot& ChallengeBot::bot()
{
    static ChallengeBot instance;
    return instance;
}

void ChallengeBot::start(uint64_t seed)
{
    // Assigning a fresh bot resets the pause, the touch id and the draws, while the address the
    // scheduler knows it by stays the same.
    bot() = ChallengeBot(seed);
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&bot(), 1002, false, [](float dt) { bot().tick(dt); });
}

void ChallengeBot::stop() { ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&bot()); }

ze::Node* ChallengeBot::choose(const UI_ChallengeLayer& screen)
{
    // A player watches a lock break before picking a type.
    if (screen.isBusy() || screen.isUnlocking() || screen.getChildByTag(UI_ChallengeLayer::kMallTag) ||
        screen.getChildByTag(UI_ChallengeLayer::kBuyTag))
        return nullptr;
    if (ze::Node* guide = screen.getGuide())
        return guide->getChildByName(LoadScene::kMaskSpotName);
    ze::Node* body = screen.getDetailBody();
    if (screen.getDetail()->isVisible()) {
        if (body->getNumberOfRunningActions() > 0)
            return nullptr;  // still dropping in or lifting out
        ze::Node* sure = pressable(PlayNodes::find(body, "sure"));
        // Too little gold, or a sure button that is hidden or disabled, sends the bot to exit
        // instead.
        return sure && canPayStart() ? sure : pressable(PlayNodes::find(body, "exit"));
    }
    if (!canPayStart())
        return pressable(PlayNodes::find(screen.getPanelMain(), "exit"));
    // The clamp keeps the index on a real button: -1 gives type 0, and kTypes or more gives the
    // last type.
    return pressable(screen.typeButton(std::clamp(profile()->getMostLargeGate(), 0, UI_ChallengeLayer::kTypes - 1)));
}

ze::Node* ChallengeBot::answer(const UI_AddtimeLayer& offer, bool accept)
{
    const bool buy = accept && profile()->getGoldCount() >= UI_AddtimeLayer::kPrice;
    return pressable(PlayNodes::find(offer.getPanelMain(), buy ? "sure" : "exit"));
}

void ChallengeBot::press(ze::Node* button)
{
    m_idle = 0;
    const ze::Size size = button->getContentSize();
    m_at = button->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
    ++m_touchId;
    ze::Director::getInstance()->getEventDispatcher()->handleTouch(ze::TouchPhase::Began, m_touchId, m_at);
    m_touching = true;
}

void ChallengeBot::tick(float dt)
{
    if (m_touching) {
        // The finger lifts on the frame after it went down.
        ze::Director::getInstance()->getEventDispatcher()->handleTouch(ze::TouchPhase::Ended, m_touchId, m_at);
        m_touching = false;
        return;
    }
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(LoadScene::kLayerTag)) {
        m_idle = 0;
        return;
    }
    UI_AddtimeLayer* offer = runningOffer(running);
    auto* screen = dynamic_cast<UI_ChallengeLayer*>(running->getChildByTag(UI_ChallengeLayer::kLayerTag));
    if (!offer && !(screen && screen->isRunning())) {
        m_idle = 0;
        return;
    }
    m_idle += dt;
    if (m_idle < kThinkSeconds)
        return;
    ze::Node* button = nullptr;
    if (offer) {
        // Drawn before the gold is looked at, so an offer the player cannot pay for uses up a draw
        // too. A draw of 0.3 accepts, 0.7 declines.
        const bool accept = m_random.next() < kAcceptShare;
        button = answer(*offer, accept);
        ze::log("autoplay: add-time offer %d %s", offer->getOffer(), button && button->getName() == "sure" ? "taken" : "declined");
    } else {
        button = choose(*screen);
    }
    // With nothing to press, the pause starts over, so the next look comes half a second later and
    // not on the next frame.
    if (button)
        press(button);
    else
        m_idle = 0;
}
