/*
 * Puts a real play scene into a known state and drives it with touches for the tests built on it.
 * SetUp prepares the profile, startPlay runs the scene and stores it with its board in scene and
 * box, and loadBoard then swaps the random first fill for given rows. The other helpers use those
 * two pointers, so startPlay has to come first. Gestures take points in the scene's space and turn
 * them into world points before they reach the engine.
 */
#include "PlayFixture.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/PlayNodes.h"
#include "Tools/BoardText.h"
#include "Tools/ScreenBoardText.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

std::vector<std::string> boardWithoutMoves()
{
    // Row r, column c holds 1 + (c + 2r) mod 6 with kinds 1..6: equal kinds never line up
    // within reach of a swap.
    std::vector<std::string> rows;
    // Rows are listed top first, so the loop runs down from row 8. Row 4, for example, starts at 1
    // + 8 mod 6 = 3 and reads "3 4 5 6 1 2 3 4".
    for (int r = 8; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 8; ++c)
            line += (c ? " " : "") + std::to_string(1 + (c + 2 * r) % 6);
        rows.push_back(line);
    }
    return rows;
}

void PlayFixture::SetUp()
{
    GameFixture::SetUp();
    AllUserData* user = profile();
    user->setIsFirstPlayer_mapGame(3);
    user->setIsFirstPlayer_challengeGame(2);
    user->setHistoryLevel(10);
    user->setMostLargeGate(7);
    user->setHeartCount(25);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        user->allProps[key] = 3;
}

void PlayFixture::startPlay(const PlayRequest& request, bool started, float screenHeight)
{
    ze::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(540, screenHeight, ze::ResolutionPolicy::ShowAll);
    scene = runPlayScene(request);
    // On failure this leaves startPlay alone, with box not set for the new scene.
    ASSERT_NE(scene, nullptr);
    box = scene->box();
    ze::Director::getInstance()->mainLoop(0);
    if (started) {
        // The flags are set before the 2 s are stepped, so the clock has already run a little when
        // a test begins.
        scene->setGiftBagState(1);
        box->gateGoalShown = true;
        box->isStarted = true;
        step(2);
    }
}

void PlayFixture::loadBoard(const std::vector<std::string>& rows)
{
    for (int r = 0; r < box->rows; ++r) {
        for (int c = 0; c < box->cols; ++c) {
            BoxTile* tile = box->tileAt(c, r);
            // The sprite leaves its parent while the tile still points to it; with the pointer
            // cleared first, the old fruit would stay in the scene.
            if (tile->sprite)
                tile->sprite->removeFromParent();
            tile->sprite = nullptr;
            tile->value = EMPTY;
            tile->comboType = COMBO_NONE;
            tile->isReadyRemove = false;
        }
    }
    box->view().forgetFalls();
    box->needRepair = false;
    std::vector<BoardCell> cells;
    std::string error;
    // Rows that do not parse end loadBoard here, with the old board already emptied.
    ASSERT_TRUE(BoardText::parse(rows, box->cols, box->rows, cells, error)) << error;
    ScreenBoardText::load(*box, cells);
    // A lock or a moving swap left from the first fill would make the board refuse the test's
    // first touch.
    box->setLock(false);
    box->glasttime = 0;
    scene->swapInput().setFruitMoving(false);
    // The random first fill may have scored already: start counting from 0.
    scene->effects().scoreLabel()->stopAllActions();
    session().curScore = 0;
    GameScene::setLabelText(scene->effects().scoreLabel(), "0");
}

void PlayFixture::drag(const ze::Vec2& sceneFrom, const ze::Vec2& sceneTo)
{
    const ze::Vec2 from = scene->convertToWorldSpace(sceneFrom);
    const ze::Vec2 to = scene->convertToWorldSpace(sceneTo);
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    const int id = newTouchId();
    events->handleTouch(ze::TouchPhase::Began, id, from);
    frame();
    // The finger goes half way and then the whole way under one touch id. There is no frame after
    // Ended, so a caller sees the state right at the release.
    events->handleTouch(ze::TouchPhase::Moved, id, from + (to - from) * 0.5f);
    frame();
    events->handleTouch(ze::TouchPhase::Moved, id, to);
    frame();
    events->handleTouch(ze::TouchPhase::Ended, id, to);
}

void PlayFixture::tap(const ze::Vec2& sceneAt) { tapScreen(scene->convertToWorldSpace(sceneAt)); }

void PlayFixture::tapPropButton(int slot)
{
    ze::Node* button = scene->props().propButton(slot);
    ASSERT_NE(button, nullptr);
    tapScreen(button->convertToWorldSpaceAR(ze::Vec2()));
}

ze::Vec2 PlayFixture::cell(int col, int row) { return BoxTile::centreOf(col, row); }

std::vector<std::string> PlayFixture::board() const { return ScreenBoardText::format(*box); }

int PlayFixture::stock(int key) const { return profile()->allProps[key]; }

std::string PlayFixture::labelText(const std::string& name) const
{
    return PlayNodes::getText(PlayNodes::find(scene, name));
}
