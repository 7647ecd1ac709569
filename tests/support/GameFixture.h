#pragma once

// The game in-process as the screen, dialog and play tests run it: the built resources, a fresh
// profile in a data folder of the test's own, the session and the level table at their start
// values, the log captured to a file, seeded random sources, a 540 × 960 view on the none
// back-end (unless a test has put up another) that takes touches, and fixed 1/60 s frames.
// Header-only: several test programs include it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Scene/PlayLauncher.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/math/Vec2.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

class GameFixture : public ::testing::Test {
public:
    struct Options {
        const char* label;  // names the data folder and the view
        unsigned seed;      // of both random sources
        // At the end the director goes with everything it holds, instead of only the running
        // scene being emptied.
        bool dropDirector = false;
    };

protected:
    static constexpr float kFrame = 1.0f / 60;

    explicit GameFixture(Options options) : m_options(options) {}

    void SetUp() override
    {
        namespace fs = std::filesystem;
        static int run = 0;
        m_dataDir = (fs::temp_directory_path() / (std::string("zestrel-") + m_options.label + "-" + std::to_string(::getpid()) +
                                                  "-" + std::to_string(run++)))
                        .string();
        fs::remove_all(m_dataDir);
        fs::create_directories(m_dataDir);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setWritablePath(m_dataDir);
        files->setSearchPaths({});
        addGameSearchPaths();
        ze::UserDefault::getInstance()->reload(m_dataDir);
        ze::Log::setFile(m_dataDir + "/log.txt");
        ze::Log::setQuiet(true);
        ze::Director* director = ze::Director::getInstance();
        if (!director->getOpenGLView())
            director->setOpenGLView(ze::GLView::create(ze::Backend::None, m_options.label, ze::Size(540, 960)));
        director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
        director->getEventDispatcher()->setEnabled(true);
        ze::Random::setSource(std::make_unique<ze::SeededRandom>(m_options.seed));
        ze::CRandom::seed(static_cast<long>(m_options.seed));
        session().reset();
        delete ReadLevels::m_pInstance;
        ReadLevels::m_pInstance = nullptr;
        profile()->initData();
    }

    void TearDown() override
    {
        if (m_options.dropDirector) {
            ze::Director::destroyInstance();
        } else {
            ze::Director* director = ze::Director::getInstance();
            director->replaceScene(ze::Scene::create());
            director->mainLoop(0);
            director->mainLoop(0);
        }
        ze::Log::closeFile();
        ze::Log::setQuiet(false);
        ze::Random::setSource(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(m_dataDir, ec);
    }

    static AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }
    // A player who has unlocked levels 1..unlocked, stands on current, has seen the map's story
    // and holds hearts (the heart clock in step with them); saved.
    static void setPlayer(int unlocked, int current, int hearts = 25)
    {
        profile()->setHistoryLevel(unlocked);
        profile()->setCurLevel(current);
        profile()->setHeartCount(hearts);
        profile()->setHeartTimer(hearts > 24 ? 3000.0f : 120.0f * static_cast<float>(hearts));
        profile()->setIsFirstPlayer_map(true);
        profile()->saveData();
    }
    // The profile as saved: the store read again from disk.
    void reloadProfile()
    {
        ze::UserDefault::getInstance()->reload(m_dataDir);
        profile()->loadData();
    }

    // A new scene made the running one (it replaces the one running); no frame has run in it.
    static ze::Scene* runNewScene()
    {
        ze::Scene* scene = ze::Scene::create();
        ze::Director* director = ze::Director::getInstance();
        if (director->getRunningScene())
            director->replaceScene(scene);
        else
            director->runWithScene(scene);
        return scene;
    }

    void frame() { ze::Director::getInstance()->mainLoop(kFrame); }
    void step(float seconds)
    {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            frame();
    }
    // A touch down and up at a design-space point, one frame apart; nothing runs after the lift.
    void tapScreen(const ze::Vec2& at)
    {
        ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
        const int id = newTouchId();
        events->handleTouch(ze::TouchPhase::Began, id, at);
        frame();
        events->handleTouch(ze::TouchPhase::Ended, id, at);
    }
    // A touch id no earlier touch of the test had.
    int newTouchId() { return ++m_touchId; }
    // The middle of node, in design space.
    static ze::Vec2 centreOf(const ze::Node* node)
    {
        const ze::Size size = node->getContentSize();
        return node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
    }
    // The back key down and up; nothing runs after it.
    static void pressBack()
    {
        ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
        events->handleKey(ze::KeyCode::Back, true);
        events->handleKey(ze::KeyCode::Back, false);
    }

    const std::string& dataDir() const { return m_dataDir; }
    // What has been logged since the test began.
    std::string logText() const
    {
        std::ifstream in(m_dataDir + "/log.txt");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    std::vector<std::string> logLines() const
    {
        std::istringstream in(logText());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // How many logged lines hold line.
    int countLogged(const std::string& line) const
    {
        const std::vector<std::string> lines = logLines();
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(line) != std::string::npos; }));
    }
    bool logged(const std::string& line) const { return countLogged(line) > 0; }

private:
    Options m_options;
    std::string m_dataDir;
    int m_touchId = 0;
};
