// The reward dialogs drawn for real through the offscreen back-end at 540 × 960 and 540 × 720,
// over the screens that open them: the wheel idle, mid-spin and with its prize flying in, the
// lottery's opening show, a turned card and the paid buy-all offer, the daily award on day 0 and
// day 5, and a backpack with props. The pictures are kept in the build folder (screenshots/).
#include <array>

#include "RewardFixture.h"
#include "Dialogs/UI_DailyawardLayer.h"
#include "Dialogs/UI_LotteryDraw.h"
#include "Dialogs/UI_WheelLayer.h"
#include "Scene/MapScene.h"
#include "../support/OffscreenShots.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"

namespace {

class RewardScreenshotTest : public RewardFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        if (!OffscreenShots::begin(static_cast<float>(GetParam())))
            GTEST_SKIP() << "no offscreen GL here";
        RewardFixture::SetUp();
        ze::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(540, static_cast<float>(GetParam()),
                                                                              ze::ResolutionPolicy::ShowAll);
    }
    void TearDown() override
    {
        if (!scene)
            return;
        RewardFixture::TearDown();
        OffscreenShots::end();
    }
    ze::Image shoot(const std::string& name) const
    {
        return OffscreenShots::shoot(name + "_" + std::to_string(GetParam()) + ".png");
    }
    // A design point of the 540 × 960 layouts as drawn on this frame (scaled about the bottom centre).
    ze::Vec2 onScreen(float x, float y) const
    {
        const float scale = static_cast<float>(GetParam()) / 960;
        return {270 + (x - 270) * scale, y * scale};
    }
    static int brightness(const std::array<int, 3>& c) { return c[0] + c[1] + c[2]; }
};

}  // namespace

TEST_P(RewardScreenshotTest, WheelIdleSpinningAndPaying)
{
    setReturningPlayer();
    ASSERT_NE(openTitle(), nullptr);
    step(3);
    const ze::Image before = shoot("title_plain");
    title->addWheel();
    step(1);
    auto* wheel = dynamic_cast<UI_WheelLayer*>(title->getChildByTag(StartScene::kWheel.tag));
    ASSERT_NE(wheel, nullptr);
    const ze::Image idle = shoot("wheel_idle");
    // The backdrop dims the title around the wheel.
    const ze::Vec2 corner = onScreen(20, 20);
    EXPECT_LT(brightness(OffscreenShots::at(idle, corner.x, corner.y)),
              brightness(OffscreenShots::at(before, corner.x, corner.y)));
    fixDraws({31.0 / 60});
    tap(wheel, "start");
    step(3);
    shoot("wheel_spinning");
    step(7.2f);
    shoot("wheel_prize");
    step(5);
    shoot("wheel_closed_countdown");
    EXPECT_EQ(title->getChildByTag(StartScene::kWheel.tag), nullptr);
}

TEST_P(RewardScreenshotTest, WheelFirstOpeningGuide)
{
    setReturningPlayer();
    profile()->setIsFirstWheel(false);
    profile()->saveData();
    ASSERT_NE(openTitle(), nullptr);
    step(3);
    if (ze::Node* guide = title->getGuide())
        guide->removeFromParent();
    title->addWheel();
    step(1.6f);  // the hand at the end of a press, fully shown
    shoot("wheel_first_guide");
}

TEST_P(RewardScreenshotTest, LotteryShowPickAndOffer)
{
    session().host.lotteryOffered = true;
    profile()->setIsFirstUseLotteryDraw(false);
    UI_OverGateModeLayer* result = openResult();
    ASSERT_NE(result, nullptr);
    UI_LotteryDraw* lottery = nullptr;
    for (int i = 0; !lottery && i < 600; ++i) {
        frame();
        for (ze::Node* child : result->getChildren())
            if (auto* found = dynamic_cast<UI_LotteryDraw*>(child))
                lottery = found;
    }
    ASSERT_NE(lottery, nullptr);
    step(0.5f);
    shoot("lottery_face_up");
    step(2.2f);
    shoot("lottery_shuffling");
    step(UI_LotteryDraw::kPickableAfter - 2.3f);
    shoot("lottery_pick");
    fixDraws({drawFor(60, 99.99), 0.2});
    tap(lottery->card(4), "jb");
    step(1.5f);
    shoot("lottery_turning");
    step(3);
    const ze::Image offer = shoot("lottery_offer");
    EXPECT_TRUE(find(lottery, "price")->isVisible());
    const ze::Vec2 sure = onScreen(270, 480 - 330 + 62);
    const std::array<int, 3> green = OffscreenShots::at(offer, sure.x, sure.y);
    EXPECT_GT(green[1], green[0]) << "the offer's button is drawn";
}

TEST_P(RewardScreenshotTest, DailyAwardOnDayZeroAndDayFive)
{
    setReturningPlayer();
    ASSERT_NE(openTitle(), nullptr);
    step(3);
    for (int day : {0, 5}) {
        profile()->setContinuesDays(day);
        title->addDailyAward();
        step(1);
        shoot("daily_day" + std::to_string(day));
        ze::Node* award = title->getChildByTag(StartScene::kDailyAward.tag);
        ASSERT_NE(award, nullptr);
        tap(award, "exit");
    }
}

TEST_P(RewardScreenshotTest, BackpackWithProps)
{
    setPlayer(5, 5);
    profile()->allProps = {{0, 3}, {1, 1}, {3, 12}, {4, 2}, {6, 5}, {8, 1}};
    ASSERT_NE(openMap(), nullptr);
    step(1);
    map->addBackpack();
    step(1);
    shoot("backpack");
}

INSTANTIATE_TEST_SUITE_P(Heights, RewardScreenshotTest, ::testing::Values(960, 720),
                         [](const ::testing::TestParamInfo<int>& info) { return "h" + std::to_string(info.param); });
