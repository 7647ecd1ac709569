/*
 * Presses on through the gates dialog and the result screen, so that one level follows another.
 * The scheduler calls tick, and target looks at the running scene afresh each time, returning the
 * button to press and a word for the state it found. The press goes down through m_finger and is
 * lifted on the following tick.
 */
#include "Tools/DialogBot.h"

#include <string>

#include "Data/Session.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/MapScene.h"
#include "Tools/RewardBot.h"
#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

DialogBot& DialogBot::bot()
{
    static DialogBot instance;
    return instance;
}

void DialogBot::start()
{
    bot() = DialogBot();
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&bot(), 1002, false, [](float dt) { bot().tick(dt); });
}

void DialogBot::stop() { ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&bot()); }

ze::Node* DialogBot::target(const char*& what) const
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(LoadScene::kLayerTag))
        return nullptr;  // a screen change is under way
    if (ze::Node* map = running->getChildByTag(MapScene::kLayerTag)) {
        auto* gates = dynamic_cast<UI_GatesLayer*>(map->getChildByTag(UI_GatesLayer::kTag));
        // The dialog's own children beyond its layout are dialogs over it (the mall, a gift bag).
        if (gates && !gates->isBusy() && gates->getChildrenCount() == 1) {
            what = "start";
            return DialogNodes::find(gates, "sure");
        }
    }
    if (auto* play = dynamic_cast<GameScene*>(running->getChildByTag(GameScene::kLayerTag))) {
        auto* result = dynamic_cast<UI_OverGateModeLayer*>(play->getDialogLayer()->getChildByTag(UI_OverGateModeLayer::kTag));
        // The result is left alone until giftWhere is -1 and no lottery lies over it; the lottery
        // is RewardBot's to play, and a press on next would cut in on it.
        if (result && result->buttonsReady() && session().giftWhere == -1 && !RewardBot::coversResult(*result)) {
            what = result->won() ? "won" : "lost";
            return DialogNodes::find(result, "next");
        }
    }
    return nullptr;
}

void DialogBot::tick(float dt)
{
    if (m_finger.liftIfDown())
        return;
    const char* what = "";
    ze::Node* button = target(what);
    // A player's pause once the button is there, before pressing it.
    m_idle = button ? m_idle + dt : 0;
    // The pause starts over whenever target returns null, so a button has to stay available for
    // 0.6 s without a break.
    if (!button || m_idle < kThinkSeconds)
        return;
    m_idle = 0;
    // Logged before the press, so the session is read ahead of anything the button sets off.
    if (std::string(what) != "start") {
        const bool challenge = session().curMode == CurMode_challenge;
        ze::log("autoplay: %s %d %s with %d points", challenge ? "challenge" : "level",
                challenge ? session().curChallengeType : session().curLevel, what, static_cast<int>(session().curScore));
    }
    m_finger.press(button);
}
