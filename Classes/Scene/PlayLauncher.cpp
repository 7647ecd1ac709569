#include "Scene/PlayLauncher.h"

#include <algorithm>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Scene/GameScene.h"
#include "Scene/SceneChange.h"
#include "Scene/ScreenRegistry.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

// The play a screen change builds was armed beforehand by the screen that asked for it.
[[maybe_unused]] const bool s_registered =
    ScreenRegistry::add(ScreenTag::Play, [] { return static_cast<ze::Layer*>(GameScene::create()); });

constexpr int kChallengePrice = 50;
constexpr int kChallengeTypes = 8;

void loadSheets()
{
    ze::SpriteFrameCache* cache = ze::SpriteFrameCache::getInstance();
    for (const char* sheet : {"f_assert0.plist", "f_hint/f_hint.plist", "zhadan_shu/zhadan_shu0.plist"})
        cache->addSpriteFramesWithFile(sheet);
}

void armLevel(AllUserData* data, int level)
{
    session().curMode = CurMode_gate;
    session().curLevel = level;
    session().curScore = 0;
    ReadLevels* table = ReadLevels::getInstance();
    table->init(level);
    session().curLevelData = table->levelRecord(level);
    const int goals = std::min({static_cast<int>(session().curLevelData.fruitSpecies.size()),
                                static_cast<int>(session().curLevelData.number.size()), 4});
    session().goalSum = goals;
    for (int i = 0; i < 4; ++i) {
        session().goalValue[i][0] = i < goals ? session().curLevelData.fruitSpecies[static_cast<size_t>(i)] : 0;
        session().goalValue[i][1] = i < goals ? session().curLevelData.number[static_cast<size_t>(i)] : 0;
        session().goalValue[i][2] = 0;
    }

    const int cost = session().curLevelData.energyConsumption;
    const int hearts = data->getHeartCount();
    if (hearts < cost) {
        ze::log("PlayLauncher: level %d costs %d hearts and only %d are left; playing it anyway", level, cost, hearts);
        return;
    }
    // While the heart clock runs, hearts and its timer move together (120 s per heart).
    session().heartTimer = data->getHeartTimer() - 120.0f * static_cast<float>(cost);
    data->setHeartTimer(session().heartTimer);
    data->addHeartCount(-cost);
}

void armChallenge(AllUserData* data, int type)
{
    session().curMode = CurMode_challenge;
    session().curChallengeType = type;
    session().curScore = 0;
    if (data->getIsFirstPlayer_challengeGame() == -1)
        return;  // the very first challenge is free
    if (data->getGoldCount() < kChallengePrice) {
        ze::log("PlayLauncher: a challenge costs %d gold and only %d are left; playing it anyway", kChallengePrice,
                data->getGoldCount());
        return;
    }
    data->addGoldCount(-kChallengePrice);
}

}  // namespace

void armPlay(const PlayRequest& request)
{
    AllUserData* data = PublicApi::GetInstance()->getUserData();
    session().historyLevel = std::max(1, data->getHistoryLevel());
    session().giftWhere = -1;
    session().nextLevel = 0;
    session().openGateGoal = 0;
    // The end of a play switches input off until its result shows; a play left before that must
    // not leave the next one deaf to touches.
    ze::Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // A throttled sound's flag is cleared by an action on the play scene: a play that went while
    // one was set must not keep that sound, and the effects it gates, off in the next.
    session().playingCommon = false;
    session().playingBomb0 = false;
    session().playingBomb1 = false;
    switch (request.mode) {
    case PlayRequest::Challenge: {
        const int type = std::clamp(request.number, 0, kChallengeTypes - 1);
        if (type != request.number)
            ze::log("PlayLauncher: challenge type %d does not exist; playing type %d", request.number, type);
        armChallenge(data, type);
        break;
    }
    case PlayRequest::Level: {
        const int level = std::clamp(request.number, 1, session().maxLevel);
        if (level != request.number)
            ze::log("PlayLauncher: level %d does not exist; playing level %d", request.number, level);
        armLevel(data, level);
        break;
    }
    case PlayRequest::CurrentLevel:
        armLevel(data, std::clamp(data->getCurLevel(), 1, session().maxLevel));
        break;
    }
}

void addGameSearchPaths()
{
    ze::FileUtils* files = ze::FileUtils::getInstance();
    for (const char* path : {"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"})
        files->addSearchPath(path);
}

ze::Scene* createPlayScene(const PlayRequest& request)
{
    loadSheets();
    armPlay(request);
    GameScene* play = GameScene::create();
    if (!play)
        return nullptr;
    ze::Scene* scene = ze::Scene::create();
    scene->addChild(play, 0, GameScene::kLayerTag);
    return scene;
}

GameScene* runPlayScene(const PlayRequest& request)
{
    ze::Scene* scene = createPlayScene(request);
    if (!scene)
        return nullptr;
    ze::Director* director = ze::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    return dynamic_cast<GameScene*>(scene->getChildByTag(GameScene::kLayerTag));
}
