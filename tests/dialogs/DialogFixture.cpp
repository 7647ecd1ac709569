#include "DialogFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "Data/LevelArming.h"
#include "Data/PublicApi.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/MapScene.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace {
constexpr float kFrame = 1.0f / 60;
}

void DialogFixture::SetUp()
{
    namespace fs = std::filesystem;
    static int run = 0;
    m_dataDir = (fs::temp_directory_path() / ("zestrel-dialogs-" + std::to_string(::getpid()) + "-" + std::to_string(run++))).string();
    fs::create_directories(m_dataDir);
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot(ZESTREL_RES_ROOT);
    files->setWritablePath(m_dataDir + "/");
    files->setSearchPaths({});
    addGameSearchPaths();
    ze::UserDefault::getInstance()->reload(m_dataDir);
    ze::Log::setFile(m_dataDir + "/log.txt");
    ze::Log::setQuiet(true);
    ze::Director* director = ze::Director::getInstance();
    if (!director->getOpenGLView())
        director->setOpenGLView(ze::GLView::create(ze::Backend::None, "dialogs", ze::Size(540, 960)));
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    director->getEventDispatcher()->setEnabled(true);
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(7));
    ze::CRandom::seed(7);
    session().reset();
    delete ReadLevels::m_pInstance;
    ReadLevels::m_pInstance = nullptr;
    profile()->initData();

    scene = ze::Scene::create();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(0);
}

void DialogFixture::TearDown()
{
    ze::Director* director = ze::Director::getInstance();
    director->replaceScene(ze::Scene::create());
    director->mainLoop(0);
    director->mainLoop(0);
    ze::Log::closeFile();
    ze::Log::setQuiet(false);
    ze::Random::setSource(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

AllUserData* DialogFixture::profile() { return PublicApi::GetInstance()->getUserData(); }

void DialogFixture::setPlayer(int unlocked, int current, int hearts)
{
    profile()->setHistoryLevel(unlocked);
    profile()->setCurLevel(current);
    profile()->setHeartCount(hearts);
    profile()->setHeartTimer(hearts > 24 ? 3000.0f : 120.0f * static_cast<float>(hearts));
    profile()->setIsFirstPlayer_map(true);
    profile()->setIsFirstPlayer_mapGame(3);
    profile()->setIsFirstPlayer_challengeGame(2);
    profile()->saveData();
}

void DialogFixture::reloadProfile()
{
    ze::UserDefault::getInstance()->reload(m_dataDir);
    profile()->loadData();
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
        play->m_giftBagState = 1;
        play->m_box->gateGoalShown = true;
        play->m_box->isStarted = true;
        step(2);
    }
    return play;
}

void DialogFixture::frame() { ze::Director::getInstance()->mainLoop(kFrame); }

void DialogFixture::step(float seconds)
{
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i)
        frame();
}

void DialogFixture::tapScreen(const ze::Vec2& at)
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    const int id = ++m_touchId;
    events->handleTouch(ze::TouchPhase::Began, id, at);
    frame();
    events->handleTouch(ze::TouchPhase::Ended, id, at);
}

void DialogFixture::tap(ze::Node* parent, const std::string& name)
{
    ze::Node* node = find(parent, name);
    ASSERT_NE(node, nullptr) << name;
    const ze::Size size = node->getContentSize();
    tapScreen(node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2)));
}

void DialogFixture::pressBack()
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    events->handleKey(ze::KeyCode::Back, true);
    events->handleKey(ze::KeyCode::Back, false);
}

ze::Node* DialogFixture::screen(int tag) const
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    return running ? running->getChildByTag(tag) : nullptr;
}

LoadScene* DialogFixture::loader() const { return dynamic_cast<LoadScene*>(screen(LoadScene::kLayerTag)); }

void DialogFixture::finishChange()
{
    for (int i = 0; i < 120 && loader(); ++i)
        frame();
    map = dynamic_cast<MapScene*>(screen(MapScene::kLayerTag));
    play = dynamic_cast<GameScene*>(screen(GameScene::kLayerTag));
}

std::vector<std::string> DialogFixture::logLines() const
{
    std::ifstream in(m_dataDir + "/log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int DialogFixture::countLogged(const std::string& line) const
{
    const std::vector<std::string> lines = logLines();
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }));
}

ze::Node* DialogFixture::goalLayer() const { return play->m_goalLayer; }
ze::Node* DialogFixture::dialogLayer() const { return play->getDialogLayer(); }
GameBox* DialogFixture::board() const { return play->m_box; }
ze::Node* DialogFixture::goalLabel(int i) const { return play->m_goalLabels[i]; }
bool DialogFixture::playUpdating() const { return play->m_isUpdating; }

ze::Node* DialogFixture::find(ze::Node* parent, const std::string& name) { return DialogNodes::find(parent, name); }

std::string DialogFixture::text(ze::Node* parent, const std::string& name) { return DialogNodes::getText(find(parent, name)); }
