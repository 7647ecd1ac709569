#include "NavigationFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "Data/Session.h"
#include "Scene/PlayLauncher.h"
#include "Scene/SceneChange.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

void NavigationTest::SetUp()
{
    char pattern[] = "/tmp/ze-navigation-XXXXXX";
    m_folder = mkdtemp(pattern);
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot(ZESTREL_RES_ROOT);
    files->setWritablePath(m_folder);
    files->setSearchPaths({});
    addGameSearchPaths();
    ze::UserDefault::getInstance()->reload(m_folder);
    ze::Log::setFile(m_folder + "/log.txt");
    ze::Log::setQuiet(true);
    setNow("2016-03-10T12:00:00");
    session().reset();
    user()->initData();

    ze::Director* director = ze::Director::getInstance();
    director->setOpenGLView(ze::GLView::create(ze::Backend::None, "navigation", ze::Size(540, 960)));
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    director->getEventDispatcher()->setEnabled(true);
    director->getTextureCache()->setWaitForDecodes(true);
}

void NavigationTest::TearDown()
{
    ze::Director::destroyInstance();
    for (int i = 0; i < 5; ++i)
        if (m_replaced[i])
            ScreenRegistry::add(ScreenTag::Title + i, m_saved[i]);
    PublicApi::GetInstance()->setLayerMaker(nullptr);
    ScreenHost::set(nullptr);
    ze::Clock::setSource(nullptr);
    ze::Log::closeFile();
    ze::Log::setQuiet(false);
    std::filesystem::remove_all(m_folder);
}

void NavigationTest::setNow(const char* localTime)
{
    double seconds = 0;
    ASSERT_TRUE(ze::Clock::parseLocal(localTime, seconds)) << localTime;
    ze::Clock::setSource(std::make_unique<ze::ManualClock>(seconds));
}

ze::Node* NavigationTest::runScreen(int tag)
{
    ze::Layer* screen = ScreenRegistry::create(tag);
    EXPECT_NE(screen, nullptr) << ScreenRegistry::nameOf(tag);
    ze::Scene* running = ze::Scene::create();
    if (screen)
        running->addChild(screen, 0, tag);
    ze::Director* director = ze::Director::getInstance();
    if (director->getRunningScene())
        director->replaceScene(running);
    else
        director->runWithScene(running);
    frame();
    return screen;
}

void NavigationTest::frame()
{
    ze::Director::getInstance()->mainLoop(1.0f / 60);
}

void NavigationTest::step(float seconds)
{
    for (int frames = static_cast<int>(seconds * 60 + 0.5f); frames > 0; --frames)
        frame();
}

void NavigationTest::tap(ze::Node* node)
{
    ASSERT_NE(node, nullptr);
    const ze::Size size = node->getContentSize();
    const ze::Vec2 at = node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    ++m_touchId;
    events->handleTouch(ze::TouchPhase::Began, m_touchId, at);
    frame();
    events->handleTouch(ze::TouchPhase::Ended, m_touchId, at);
    frame();
}

void NavigationTest::pressBack()
{
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    events->handleKey(ze::KeyCode::Back, true);
    events->handleKey(ze::KeyCode::Back, false);
    frame();
}

std::string NavigationTest::logText() const
{
    std::ifstream in(m_folder + "/log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

ze::Scene* NavigationTest::scene()
{
    return ze::Director::getInstance()->getRunningScene();
}

void NavigationTest::useTestScreen(int tag)
{
    const int slot = tag - ScreenTag::Title;
    ze::Layer* (*make)() = [] {
        ze::Layer* screen = ze::Layer::create();
        ze::Node* backdrop = ze::Node::create();
        backdrop->setName("colorBg");
        screen->addChild(backdrop);
        screen->addChild(ze::Node::create());
        return screen;
    };
    const ScreenRegistry::Factory before = ScreenRegistry::add(tag, make);
    if (!m_replaced[slot]) {
        m_saved[slot] = before;
        m_replaced[slot] = true;
    }
}

ze::Layer* NavigationTest::makeDialog(LayerNode kind, int)
{
    ze::Layer* dialog = ze::Layer::create();
    dialog->setName("dialog" + std::to_string(static_cast<int>(kind)));
    return dialog;
}
