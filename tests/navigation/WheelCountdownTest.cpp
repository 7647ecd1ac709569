// The title's countdown to the next free wheel turn follows the wheel clock frame by frame: each
// number changes in the frame the clock reaches its second, and the ready mark shows in the frame
// the clock reaches ten minutes.
#include "NavigationFixture.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Effects/HeartClock.h"
#include "Scene/PlayNodes.h"
#include "Scene/ScreenRegistry.h"
#include "Scene/StartScene.h"
#include "engine/ui/Helper.h"

namespace {

// The real title of a player past the first-time guides, plain layers for its dialogs.
class WheelCountdownTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        user()->setIsFirstPlayer(true);
        user()->setIsFirstWheel(true);
        user()->setIsFirstPlayer_map(true);
        user()->setIsFirstPlayer_challenge_process(0);
        PublicApi::GetInstance()->setLayerMaker(makeDialog);
    }

    StartScene* openTitle()
    {
        auto* title = dynamic_cast<StartScene*>(runScreen(ScreenTag::Title));
        EXPECT_NE(title, nullptr);
        if (title)
            m_holder = ze::ui::Helper::findByName(ze::ui::Helper::findByName(title->getPanelMain(), "wheel0"), "w3");
        return title;
    }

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
