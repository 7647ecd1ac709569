// The play dialogs drawn for real through the offscreen back-end at 540 × 960, over the screens
// that open them: the gates dialog with one and four goals and with locked slots, the goal banner
// in mid-flight, the pause menu, and the result screen after a win (three stars, rewards landed)
// and after a loss. The pictures are kept in the build folder (screenshots/) for review.
#include <array>
#include <filesystem>

#include "DialogFixture.h"
#include "Data/Session.h"
#include "Dialogs/UI_GategoalLayer.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Dialogs/UI_PauseLayer.h"
#include "Scene/GameScene.h"
#include "Scene/MapScene.h"
#include "../support/OffscreenShots.h"

namespace {

class DialogScreenshotTest : public DialogFixture {
protected:
    void SetUp() override
    {
        if (!OffscreenShots::begin())
            GTEST_SKIP() << "no offscreen GL here";
        DialogFixture::SetUp();
    }

    void TearDown() override
    {
        if (!scene)
            return;
        DialogFixture::TearDown();
        OffscreenShots::end();
    }

    static ze::Image shoot(const std::string& name) { return OffscreenShots::shoot(name); }
    static std::array<int, 3> at(const ze::Image& image, float x, float y) { return OffscreenShots::at(image, x, y); }
    static bool yellowish(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 150 && c[2] < 120; }

    UI_OverGateModeLayer* finishLevelFive(bool won)
    {
        setPlayer(5, 5, 20);
        if (!openPlay({PlayRequest::Level, 5}))
            return nullptr;
        session().historyLevel = 5;
        session().curScore = 2864;
        session().curLevelData.detailedReward = {3, 8, 1};
        session().curLevelData.bonusAmount = {12, 1, 2};
        board()->isGameOver = true;
        play->pauseGame();
        auto* result = UI_OverGateModeLayer::create(won ? KGATEMODE_s : KGATEMODE_f);
        if (result)
            dialogLayer()->addChild(result, 0, UI_OverGateModeLayer::kTag);
        return result;
    }
    // The result screen of level 5 after its rewards have landed.
    ze::Image shootResult(bool won, const std::string& name)
    {
        session().host.lotteryOffered = false;  // the lottery after a win would cover the card
        UI_OverGateModeLayer* result = finishLevelFive(won);
        EXPECT_NE(result, nullptr);
        for (int i = 0; result && i < 300 && !result->buttonsReady(); ++i)
            frame();
        step(1.6f);
        return shoot(name);
    }
};

}  // namespace

TEST_F(DialogScreenshotTest, GatesWithOneAndFourGoalsAndLockedSlots)
{
    struct Shot {
        int unlocked, level;
        const char* file;
        int goals;
    };
    for (Shot shot : {Shot{5, 5, "gates_one_goal.png", 1}, Shot{110, 110, "gates_four_goals.png", 4},
                      Shot{1, 1, "gates_locked_slots.png", 1}}) {
        SCOPED_TRACE(shot.file);
        setPlayer(shot.unlocked, shot.level);
        ASSERT_NE(openMap(), nullptr);
        ze::Node* gates = openGates(shot.level);
        ASSERT_NE(gates, nullptr);
        EXPECT_EQ(session().goalSum, shot.goals);
        step(0.5f);
        const ze::Image image = shoot(shot.file);
        // The start button is green under the cost, the body cream round the goals.
        const auto play = at(image, 160, 315);
        EXPECT_GT(play[1], play[0]);
        EXPECT_GT(play[1], play[2]);
        map->removeFromParent();
        map = nullptr;
    }
}

TEST_F(DialogScreenshotTest, GatesWithTheFirstVisitGuide)
{
    setPlayer(1, 1);
    ASSERT_NE(openMap(), nullptr);
    // The map's story is over; the first gates dialog shows its guide.
    profile()->setIsFirstPlayer_map(false);
    ze::Node* gates = openGates(1);
    ASSERT_NE(gates, nullptr);
    step(0.4f);  // the hand has pressed down and rests on the Play button
    ze::Node* hand = find(gates, "hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getOpacity(), 255);
    shoot("gates_first_visit_guide.png");
}

TEST_F(DialogScreenshotTest, TheGoalBannerInMidFlight)
{
    setPlayer(60, 41);
    ASSERT_NE(openPlay({PlayRequest::Level, 41}, false), nullptr);
    for (int i = 0; i < 30 && !goalLayer()->getChildByTag(UI_GategoalLayer::kTag); ++i)
        frame();
    step(1.3f);
    const ze::Image image = shoot("gategoal_midflight.png");
    // The banner's cream body fills the middle of the screen.
    const auto middle = at(image, 40, 480);
    EXPECT_GT(middle[0], 220);
    EXPECT_GT(middle[1], 200);
}

TEST_F(DialogScreenshotTest, ThePauseMenu)
{
    setPlayer(12, 12);
    ASSERT_NE(openPlay({PlayRequest::Level, 12}), nullptr);
    play->pauseCallback();
    step(0.3f);
    const ze::Image image = shoot("pause.png");
    const auto cont = at(image, 200, 572);
    EXPECT_GT(cont[1], cont[0]) << "the green Continue button";
    const auto quit = at(image, 200, 360);
    EXPECT_GT(quit[0], quit[1]) << "the red Give up button";
}

TEST_F(DialogScreenshotTest, TheResultAfterAWinWithStarsAndRewards)
{
    const ze::Image image = shootResult(true, "result_won.png");
    EXPECT_TRUE(yellowish(at(image, 270, 680))) << "the middle star";
    EXPECT_TRUE(yellowish(at(image, 180, 656))) << "the left star";
}

TEST_F(DialogScreenshotTest, TheResultAfterALoss)
{
    const ze::Image image = shootResult(false, "result_lost.png");
    EXPECT_FALSE(yellowish(at(image, 270, 680))) << "no stars after a loss";
}
