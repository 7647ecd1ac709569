/*
 * Collects the rewards on the title screen and plays the lottery over a result. The scheduler
 * calls tick, which lifts a finger left down, waits out the pause and presses what target finds,
 * through titleTarget on the title or lotteryTarget in a play. Choosing a button also changes
 * m_wheelOpenedOn or m_picks, so target is to be called only when a press will follow. wantsTitle
 * and coversResult change nothing and tell other code when this bot has work.
 */
#include "Tools/RewardBot.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_DailyawardLayer.h"
#include "Dialogs/UI_LotteryDraw.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Dialogs/UI_WheelLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/StartScene.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace {

// A widget a player can press: shown along with everything above it, and enabled.
bool pressable(const ze::Node* node)
{
    auto* widget = dynamic_cast<const ze::ui::Widget*>(node);
    // A null node or one that is no widget gives false, so failed finds need no check.
    return widget && widget->isEnabled() && widget->isTouchEnabled() && widget->isVisibleInTree();
}

UI_LotteryDraw* lotteryOver(const ze::Node& result)
{
    for (ze::Node* child : result.getChildren())
        if (auto* lottery = dynamic_cast<UI_LotteryDraw*>(child))
            return lottery;
    return nullptr;
}

bool wheelReady() { return PublicApi::GetInstance()->getUserData()->getIsLimitWheel(); }

}  // namespace

RewardBot& RewardBot::bot()
{
    static RewardBot instance;
    return instance;
}

void RewardBot::start()
{
    bot() = RewardBot();
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&bot(), 999, false, [](float dt) { bot().tick(dt); });
}

void RewardBot::stop() { ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&bot()); }

bool RewardBot::wantsTitle(const StartScene& title)
{
    // An open award or wheel claims the title even while its button cannot be pressed yet.
    if (title.getChildByTag(StartScene::kDailyAward.tag) || title.getChildByTag(StartScene::kWheel.tag))
        return true;
    // This has to agree with the test in titleTarget, or the title would be claimed with nothing
    // to press.
    return wheelReady() && bot().m_wheelOpenedOn != &title && !title.getGuide();
}

bool RewardBot::coversResult(const ze::Node& result) { return lotteryOver(result) != nullptr; }

ze::Node* RewardBot::titleTarget(StartScene& title)
{
    // The award goes before the wheel: while it is open but not ready, the answer is null and the
    // wheel is not tried.
    if (ze::Node* award = title.getChildByTag(StartScene::kDailyAward.tag)) {
        ze::Node* sure = DialogNodes::find(award, "sure");
        return pressable(sure) ? sure : nullptr;
    }
    if (ze::Node* wheel = title.getChildByTag(StartScene::kWheel.tag)) {
        ze::Node* start = DialogNodes::find(wheel, "start");
        return pressable(start) ? start : nullptr;
    }
    if (!wheelReady() || m_wheelOpenedOn == &title || title.getGuide())
        return nullptr;
    ze::Node* button = DialogNodes::find(title.getPanelMain(), "wheel");
    if (!pressable(button))
        return nullptr;
    // Noted as the button is chosen, so the bot opens the wheel once on a title, even if a turn is
    // still ready afterwards.
    m_wheelOpenedOn = &title;
    ze::log("autoplay: the free wheel turn is ready");
    return button;
}

ze::Node* RewardBot::lotteryTarget(ze::Node& result)
{
    UI_LotteryDraw* lottery = lotteryOver(result);
    if (!lottery)
        return nullptr;
    // A negative value means no card is picked yet; after that only exit is left to press.
    if (lottery->getPicked() < 0) {
        // The count carries on from one lottery to the next, so the cards are taken in turn and
        // start over after the last.
        ze::Node* card = lottery->card(m_picks % UI_LotteryDraw::kCards);
        if (!pressable(card))
            return nullptr;
        ++m_picks;
        // The count has already moved on, so one is taken off to name the card being returned.
        ze::log("autoplay: lottery card %d picked", (m_picks - 1) % UI_LotteryDraw::kCards);
        return card;
    }
    ze::Node* exit = DialogNodes::find(lottery, "exit");
    return pressable(exit) ? exit : nullptr;
}

ze::Node* RewardBot::target()
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(LoadScene::kLayerTag))
        return nullptr;  // a screen change is under way
    if (auto* title = dynamic_cast<StartScene*>(running->getChildByTag(StartScene::kLayerTag)))
        return title->isRunning() ? titleTarget(*title) : nullptr;
    if (auto* play = dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag)))
        if (ze::Node* result = play->getDialogLayer()->getChildByTag(UI_OverGateModeLayer::kTag))
            return lotteryTarget(*result);
    return nullptr;
}

void RewardBot::tick(float dt)
{
    if (m_finger.liftIfDown())
        return;
    m_idle += dt;
    // A player's pause before each press, so that the dialog has dropped in.
    if (m_idle < kThinkSeconds)
        return;
    // Only a press resets the pause, so while there is no target the bot looks again on each tick.
    if (ze::Node* button = target()) {
        m_idle = 0;
        m_finger.press(button);
    }
}
