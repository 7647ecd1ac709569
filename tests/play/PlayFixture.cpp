#include "PlayFixture.h"

#include <filesystem>
#include <memory>
#include <unistd.h>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/PlayNodes.h"
#include "Tools/BoardText.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {
constexpr float kFrame = 1.0f / 60;
}

std::vector<std::string> boardWithoutMoves()
{
    // Row r, column c holds 1 + (c + 2r) mod 6 with kinds 1..6: equal kinds never line up
    // within reach of a swap.
    std::vector<std::string> rows;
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
    namespace fs = std::filesystem;
    static int run = 0;
    m_dataDir = (fs::temp_directory_path() / ("zestrel-play-" + std::to_string(::getpid()) + "-" + std::to_string(run++))).string();
    fs::create_directories(m_dataDir);
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot(ZESTREL_RES_ROOT);
    files->setWritablePath(m_dataDir);
    addGameSearchPaths();
    ze::Director* director = ze::Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(ze::GLView::create(ze::Backend::None, "play", ze::Size(540, 960)));
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    director->getEventDispatcher()->setEnabled(true);
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(3));
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    profile->initData();
    profile->setIsFirstPlayer_mapGame(3);
    profile->setIsFirstPlayer_challengeGame(2);
    profile->setHistoryLevel(10);
    profile->setMostLargeGate(7);
    profile->setHeartCount(25);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        profile->allProps[key] = 3;
}

void PlayFixture::TearDown()
{
    ze::Director* director = ze::Director::getInstance();
    director->replaceScene(ze::Scene::create());
    director->mainLoop(0);
    director->mainLoop(0);
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

void PlayFixture::startPlay(const PlayRequest& request, bool started, float screenHeight)
{
    ze::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(540, screenHeight, ze::ResolutionPolicy::ShowAll);
    scene = runPlayScene(request);
    ASSERT_NE(scene, nullptr);
    box = scene->box();
    ze::Director::getInstance()->mainLoop(0);
    if (started) {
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
    ASSERT_TRUE(BoardText::parse(rows, box->cols, box->rows, cells, error)) << error;
    BoardText::load(*box, cells);
    box->setLock(false);
    box->glasttime = 0;
    scene->swapInput().setFruitMoving(false);
    // The random first fill may have scored already: start counting from 0.
    scene->effects().scoreLabel()->stopAllActions();
    session().curScore = 0;
    GameScene::setLabelText(scene->effects().scoreLabel(), "0");
}

void PlayFixture::step(float seconds)
{
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i)
        ze::Director::getInstance()->mainLoop(kFrame);
}

void PlayFixture::drag(const ze::Vec2& sceneFrom, const ze::Vec2& sceneTo)
{
    const ze::Vec2 from = scene->convertToWorldSpace(sceneFrom);
    const ze::Vec2 to = scene->convertToWorldSpace(sceneTo);
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    const int id = ++m_touchId;
    events->handleTouch(ze::TouchPhase::Began, id, from);
    step(kFrame);
    events->handleTouch(ze::TouchPhase::Moved, id, from + (to - from) * 0.5f);
    step(kFrame);
    events->handleTouch(ze::TouchPhase::Moved, id, to);
    step(kFrame);
    events->handleTouch(ze::TouchPhase::Ended, id, to);
}

void PlayFixture::tap(const ze::Vec2& sceneAt) { tapScreen(scene->convertToWorldSpace(sceneAt)); }

void PlayFixture::tapScreen(const ze::Vec2& at)
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    const int id = ++m_touchId;
    events->handleTouch(ze::TouchPhase::Began, id, at);
    step(kFrame);
    events->handleTouch(ze::TouchPhase::Ended, id, at);
}

void PlayFixture::pressBack()
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    events->handleKey(ze::KeyCode::Back, true);
    events->handleKey(ze::KeyCode::Back, false);
}

void PlayFixture::tapPropButton(int slot)
{
    ze::Node* button = scene->props().propButton(slot);
    ASSERT_NE(button, nullptr);
    tapScreen(button->convertToWorldSpaceAR(ze::Vec2()));
}

ze::Vec2 PlayFixture::cell(int col, int row) { return BoxTile::centreOf(col, row); }

std::vector<std::string> PlayFixture::board() const { return BoardText::format(*box); }

int PlayFixture::stock(int key) const { return PublicApi::GetInstance()->getUserData()->allProps[key]; }

std::string PlayFixture::labelText(const std::string& name) const
{
    return PlayNodes::getText(PlayNodes::find(scene, name));
}
