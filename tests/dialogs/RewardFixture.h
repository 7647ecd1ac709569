#pragma once

// The reward dialogs over the screens that open them, in-process: a title for the wheel and the
// daily award, a map for the backpack, a result screen for the lottery; the C-library draws the
// dialogs make replaced by a fixed list.
#include <memory>
#include <vector>

#include "DialogFixture.h"
#include "Data/Session.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Scene/GameScene.h"
#include "Scene/StartScene.h"
#include "engine/base/Random.h"
#include "engine/scene/Scene.h"

class RewardFixture : public DialogFixture {
protected:
    void TearDown() override
    {
        ze::CRandom::inject(nullptr);
        DialogFixture::TearDown();
    }

    // The next draws of the C-library source, as fractions in [0, 1).
    static void fixDraws(std::vector<double> fractions)
    {
        ze::CRandom::inject(std::make_unique<ze::SequenceRandom>(std::move(fractions)));
    }
    // The fraction whose draw × scale truncates to value.
    static double drawFor(double value, double scale) { return (value + 0.5) / scale; }

    // A player past the first login and the first-time guides, on the calendar day of the last
    // visit (no daily award due), with the free wheel turn ready.
    static void setReturningPlayer()
    {
        setPlayer(5, 5);
        AllUserData* user = profile();
        user->setIsFirstPlayer(true);
        user->setUserName("Kiwi42");  // the first login's name is in
        user->setIsFirstWheel(true);
        user->setIsFirstPlayer_challenge_process(0);
        const std::tm today = PublicApi::GetInstance()->GetCurTime();
        user->setLastYear(today.tm_year);
        user->setLastMonth(today.tm_mon);
        user->setLastDay(today.tm_mday);
        user->setIsLimitWheel(true);
        user->saveData();
    }

    StartScene* openTitle()
    {
        title = StartScene::create();
        if (!title)
            return nullptr;
        scene->addChild(title, 0, StartScene::kLayerTag);
        frame();
        return title;
    }

    // A won level's result screen on a play, its level paying no rewards of its own (so that
    // the profile shows the lottery's alone).
    UI_OverGateModeLayer* openResult()
    {
        setPlayer(5, 5);
        if (!openPlay({PlayRequest::Level, 5}))
            return nullptr;
        session().curLevelData.detailedReward.clear();
        session().curLevelData.bonusAmount.clear();
        play->box()->isGameOver = true;
        play->pauseGame();
        auto* result = UI_OverGateModeLayer::create(KGATEMODE_s);
        if (result)
            play->getDialogLayer()->addChild(result, 0, UI_OverGateModeLayer::kTag);
        step(0.5f);
        return result;
    }

    StartScene* title = nullptr;
};
