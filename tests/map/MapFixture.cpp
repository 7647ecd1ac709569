#include "MapFixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

#include "Data/PublicApi.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Scene/MapPaths.h"
#include "Scene/PlayLauncher.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ScrollView.h"

namespace {
constexpr float kFrame = 1.0f / 60;

std::vector<int>& askedKinds()
{
    static std::vector<int> kinds;
    return kinds;
}

ze::Layer* dialogDouble(LayerNode kind, int)
{
    askedKinds().push_back(kind);
    ze::Layer* layer = ze::Layer::create();
    layer->setName("dialog" + std::to_string(static_cast<int>(kind)));
    return layer;
}
}  // namespace

void MapFixture::SetUp()
{
    namespace fs = std::filesystem;
    static int run = 0;
    m_dataDir = (fs::temp_directory_path() / ("zestrel-map-" + std::to_string(::getpid()) + "-" + std::to_string(run++))).string();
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
        director->setOpenGLView(ze::GLView::create(ze::Backend::None, "map", ze::Size(540, 960)));
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    director->getEventDispatcher()->setEnabled(true);
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(5));
    ze::CRandom::seed(5);
    session().reset();
    delete ReadLevels::m_pInstance;
    ReadLevels::m_pInstance = nullptr;
    profile()->initData();
    askedKinds().clear();
    PublicApi::GetInstance()->setLayerMaker(dialogDouble);

    scene = ze::Scene::create();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop(0);
}

void MapFixture::TearDown()
{
    ze::Director* director = ze::Director::getInstance();
    director->replaceScene(ze::Scene::create());
    director->mainLoop(0);
    director->mainLoop(0);
    PublicApi::GetInstance()->setLayerMaker(nullptr);
    ze::Log::closeFile();
    ze::Log::setQuiet(false);
    ze::Random::setSource(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(m_dataDir, ec);
}

AllUserData* MapFixture::profile() { return PublicApi::GetInstance()->getUserData(); }

void MapFixture::setPlayer(int unlocked, int current, int hearts)
{
    profile()->setHistoryLevel(unlocked);
    profile()->setCurLevel(current);
    profile()->setHeartCount(hearts);
    profile()->setHeartTimer(hearts > 24 ? 3000.0f : 120.0f * static_cast<float>(hearts));
    profile()->setIsFirstPlayer_map(true);
    profile()->saveData();
}

void MapFixture::reloadProfile()
{
    ze::UserDefault::getInstance()->reload(m_dataDir);
    profile()->loadData();
}

MapScene* MapFixture::openMap()
{
    map = MapScene::create();
    if (!map)
        return nullptr;
    scene->addChild(map, 0, MapScene::kLayerTag);
    ze::Director::getInstance()->mainLoop(0);
    return map;
}

void MapFixture::step(float seconds)
{
    const int frames = static_cast<int>(seconds / kFrame + 0.5f);
    for (int i = 0; i < frames; ++i)
        ze::Director::getInstance()->mainLoop(kFrame);
}

void MapFixture::tapScreen(const ze::Vec2& at)
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    const int id = ++m_touchId;
    events->handleTouch(ze::TouchPhase::Began, id, at);
    step(kFrame);
    events->handleTouch(ze::TouchPhase::Ended, id, at);
    step(kFrame);
}

void MapFixture::tapNode(const ze::Node* node)
{
    ASSERT_NE(node, nullptr);
    const ze::Size size = node->getContentSize();
    tapScreen(node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2)));
}

std::vector<std::string> MapFixture::logLines() const
{
    std::ifstream in(m_dataDir + "/log.txt");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

int MapFixture::countLogged(const std::string& line) const
{
    const std::vector<std::string> lines = logLines();
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(line) != std::string::npos; }));
}

bool MapFixture::logged(const std::string& line) const { return countLogged(line) > 0; }

int MapFixture::asked(int kind) { return static_cast<int>(std::count(askedKinds().begin(), askedKinds().end(), kind)); }

ze::Node* MapFixture::dialog(int tag) const { return map ? map->getChildByTag(tag) : nullptr; }

std::vector<ze::Vec2> MapFixture::dots() const
{
    std::vector<ze::Vec2> out;
    for (ze::Node* child : map->getScrollView()->getInnerContainer()->getChildren())
        if (child->getName() == MapPaths::kDotName)
            out.push_back(child->getPosition());
    return out;
}
