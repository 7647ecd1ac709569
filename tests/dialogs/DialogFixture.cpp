/*
 * Builds the map, its gates dialog or a play inside a running engine scene and lets tests touch
 * nodes by name. SetUp has to come first, because the openers add their layers to its scene. The
 * map and play pointers name the layers last opened, and finishChange looks them up again after a
 * screen change.
 */
#include "DialogFixture.h"

#include "Data/LevelArming.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/MapScene.h"

void DialogFixture::SetUp()
{
    GameFixture::SetUp();
    scene = runNewScene();
    ze::Director::getInstance()->mainLoop(0);
}

void DialogFixture::setPlayer(int unlocked, int current, int hearts)
{
    GameFixture::setPlayer(unlocked, current, hearts);
    profile()->setIsFirstPlayer_mapGame(3);
    profile()->setIsFirstPlayer_challengeGame(2);
    // Saved at once, so the guide flags survive a later reload of the profile.
    profile()->saveData();
}

MapScene* DialogFixture::openMap()
{
    map = MapScene::create();
    if (!map)
        return nullptr;
    scene->addChild(map, 0, MapScene::kLayerTag);
    frame();
    return map;
}

ze::Node* DialogFixture::openGates(int level)
{
    if (!map && !openMap())
        return nullptr;
    // The level is set before arming, and the dialog is added after it, so that it opens on the
    // armed level.
    session().curLevel = level;
    LevelArming::arm();
    map->addGates();
    ze::Node* gates = map->getChildByTag(UI_GatesLayer::kTag);
    step(0.2f);  // dropped in
    return gates;
}

GameScene* DialogFixture::openPlay(const PlayRequest& request, bool started)
{
    armPlay(request);
    play = GameScene::create();
    if (!play)
        return nullptr;
    scene->addChild(play, 0, GameScene::kLayerTag);
    frame();
    if (started) {
        play->setGiftBagState(1);
        play->box()->gateGoalShown = true;
        play->box()->isStarted = true;
        step(2);
    }
    return play;
}

// A missing node ends just this helper, as ASSERT returns from the function it stands in; the
// calling test runs on.
void DialogFixture::tap(ze::Node* parent, const std::string& name)
{
    ze::Node* node = find(parent, name);
    ASSERT_NE(node, nullptr) << name;
    tapScreen(centreOf(node));
}

ze::Node* DialogFixture::screen(int tag) const
{
    // Asks the director instead of using the scene member, since a screen change may have put
    // another scene up.
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(tag) : nullptr;
}

LoadScene* DialogFixture::loader() const { return dynamic_cast<LoadScene*>(screen(LoadScene::kLayerTag)); }

void DialogFixture::finishChange()
{
    // Waits at most 120 frames, so a stuck loader cannot hang the test. Whichever screen is not up
    // then becomes null.
    for (int i = 0; i < 120 && loader(); ++i)
        frame();
    map = dynamic_cast<MapScene*>(screen(MapScene::kLayerTag));
    play = dynamic_cast<GameScene*>(screen(GameScene::kLayerTag));
}

// These accessors use play without a check, so openPlay must have succeeded first.
ze::Node* DialogFixture::goalLayer() const { return play->goalLayer(); }
ze::Node* DialogFixture::dialogLayer() const { return play->getDialogLayer(); }
GameBox* DialogFixture::board() const { return play->box(); }
ze::Node* DialogFixture::goalLabel(int i) const { return play->goals().goalLabel(i); }
bool DialogFixture::playUpdating() const { return play->isUpdating(); }

ze::Node* DialogFixture::find(ze::Node* parent, const std::string& name) { return DialogNodes::find(parent, name); }

std::string DialogFixture::text(ze::Node* parent, const std::string& name) { return DialogNodes::getText(find(parent, name)); }
