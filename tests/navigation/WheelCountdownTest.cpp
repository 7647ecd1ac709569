// The title's countdown to the next free wheel turn follows the wheel clock frame by frame: each
// number changes in the frame the clock reaches its second, and the ready mark shows in the frame
// the clock reaches ten minutes.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Effects/HeartClock.h"
#include "Host/HostBridge.h"
#include "Scene/PlayLauncher.h"
#include "Scene/PlayNodes.h"
#include "Scene/ScreenRegistry.h"
#include "Scene/StartScene.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Helper.h"

namespace {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60;

// The real title in a running scene on the none back-end, a fresh profile of a player past the
// first-time guides in a scratch folder, a manual calendar clock, plain layers for its dialogs.
class WheelCountdownTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_folder = (fs::temp_directory_path() / ("zestrel-countdown-" + std::to_string(::getpid()))).string();
        fs::create_directories(m_folder);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setWritablePath(m_folder);
        files->setSearchPaths({});
        addGameSearchPaths();
        ze::UserDefault::getInstance()->reload(m_folder);
        ze::Log::setFile(m_folder + "/log.txt");
        ze::Log::setQuiet(true);
        double now = 0;
        ASSERT_TRUE(ze::Clock::parseLocal("2016-03-10T12:00:00", now));
        ze::Clock::setSource(std::make_unique<ze::ManualClock>(now));
        session().reset();
        user()->initData();
        user()->setIsFirstPlayer(true);
        user()->setIsFirstWheel(true);
        user()->setIsFirstPlayer_map(true);
        user()->setIsFirstPlayer_challenge_process(0);
        PublicApi::GetInstance()->setLayerMaker([](LayerNode, int) { return static_cast<ze::Layer*>(ze::Layer::create()); });
        ze::Director* director = ze::Director::getInstance();
        director->setOpenGLView(ze::GLView::create(ze::Backend::None, "countdown", ze::Size(540, 960)));
        director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    }
    void TearDown() override
    {
        ze::Director::destroyInstance();
        PublicApi::GetInstance()->setLayerMaker(nullptr);
        ze::Clock::setSource(nullptr);
        ze::Log::closeFile();
        ze::Log::setQuiet(false);
        fs::remove_all(m_folder);
    }

    static AllUserData* user() { return PublicApi::GetInstance()->getUserData(); }

    StartScene* openTitle()
    {
        auto* title = dynamic_cast<StartScene*>(ScreenRegistry::create(ScreenTag::Title));
        EXPECT_NE(title, nullptr);
        ze::Scene* running = ze::Scene::create();
        if (title)
            running->addChild(title, 0, ScreenTag::Title);
        ze::Director::getInstance()->runWithScene(running);
        frame();
        m_holder = ze::ui::Helper::findByName(ze::ui::Helper::findByName(title->getPanelMain(), "wheel0"), "w3");
        return title;
    }
    static void frame() { ze::Director::getInstance()->mainLoop(kFrame); }

    // What the countdown shows: "MM:SS", or "ready" for the mark of a free turn.
    std::string shown() const
    {
        if (ze::ui::Helper::findByName(m_holder, "w")->isVisible())
            return "ready";
        return PlayNodes::getText(ze::ui::Helper::findByName(m_holder, "min")) + ":" +
               PlayNodes::getText(ze::ui::Helper::findByName(m_holder, "sec"));
    }
    // What the countdown should show for the wheel clock as it stands.
    static std::string expected()
    {
        if (user()->getIsLimitWheel())
            return "ready";
        const int left = static_cast<int>(HeartClock::kWheelSeconds) - static_cast<int>(std::floor(session().wheelTimer));
        char text[32];
        std::snprintf(text, sizeof text, "%02d:%02d", left / 60, left % 60);
        return text;
    }

    std::string m_folder;
    ze::Node* m_holder = nullptr;
};

// Every frame from a clock of 525.4 s (01:15 left) through a minute's turn to the ready mark and
// two seconds beyond.
TEST_F(WheelCountdownTest, EveryNumberChangesInTheFrameTheClockReachesItsSecond)
{
    user()->setIsLimitWheel(false);
    user()->setWheelTimer(525.4f);
    openTitle();
    ASSERT_NE(m_holder, nullptr);
    EXPECT_EQ(shown(), "01:15");
    int changes = 0;
    int readyFrames = 0;
    std::string before = shown();
    for (int i = 0; i < 90 * 60 && readyFrames < 120; ++i) {
        frame();
        ASSERT_EQ(shown(), expected()) << "frame " << i << ", wheel clock " << session().wheelTimer;
        changes += shown() != before;
        before = shown();
        readyFrames += before == "ready";
    }
    EXPECT_EQ(before, "ready");
    EXPECT_EQ(changes, 75) << "one change for each second left, the last to the ready mark";
    EXPECT_FLOAT_EQ(user()->getWheelTimer(), HeartClock::kWheelSeconds);
}

}  // namespace
