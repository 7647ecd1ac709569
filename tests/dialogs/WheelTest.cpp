#include "RewardFixture.h"
#include "Dialogs/UI_WheelLayer.h"
#include "Effects/GuideHand.h"
#include "Tools/AutoPlayer.h"
#include "engine/ui/Widget.h"

namespace {

class WheelTest : public RewardFixture {
protected:
    UI_WheelLayer* openWheel()
    {
        if (!title && !openTitle())
            return nullptr;
        title->addWheel();
        step(1);  // dropped in
        return wheel();
    }
    UI_WheelLayer* wheel() const
    {
        return title ? dynamic_cast<UI_WheelLayer*>(title->getChildByTag(StartScene::kWheel.tag)) : nullptr;
    }
    int prop(int id) { return profile()->allProps[id]; }
};

}  // namespace

TEST(WheelRules, DrawsPickTheirSegmentAtTheEdgesOfEachRange)
{
    struct Case {
        float x;
        int angle, index;
    };
    for (Case c : {Case{0, 360, 0}, Case{8, 360, 0}, Case{8.001f, 300, 5}, Case{18, 300, 5}, Case{18.5f, 240, 4},
                   Case{28, 240, 4}, Case{28.5f, 180, 3}, Case{35, 180, 3}, Case{35.01f, 120, 2}, Case{50, 120, 2},
                   Case{50.01f, 60, 1}, Case{59.999f, 60, 1}}) {
        EXPECT_EQ(UI_WheelLayer::angleFor(c.x), c.angle) << "x = " << c.x;
        EXPECT_EQ(UI_WheelLayer::indexOf(c.angle), c.index) << "x = " << c.x;
    }
}

TEST(WheelRules, ANewPlayersFirstSpinStopsAt180WhateverTheDraw)
{
    for (float x : {0.0f, 8.0f, 30.0f, 59.9f}) {
        EXPECT_EQ(UI_WheelLayer::spinAngle(x, false), 180);
        EXPECT_EQ(UI_WheelLayer::spinAngle(x, true), UI_WheelLayer::angleFor(x));
    }
    const UI_WheelLayer::Prize first = UI_WheelLayer::prizeOf(UI_WheelLayer::indexOf(180));
    EXPECT_EQ(first.prop, 0);
    EXPECT_EQ(first.count, 2);
}

TEST(WheelRules, SegmentsOneAndFivePayTheSamePrizeWithTheSamePicture)
{
    const UI_WheelLayer::Prize one = UI_WheelLayer::prizeOf(1), five = UI_WheelLayer::prizeOf(5);
    EXPECT_EQ(one.prop, five.prop);
    EXPECT_EQ(one.count, five.count);
    EXPECT_EQ(one.picture, five.picture);
    // Each picture shows the prop it pays.
    for (int i = 0; i < UI_WheelLayer::kSegments; ++i)
        EXPECT_EQ(UI_WheelLayer::prizeOf(i).picture, UI_WheelLayer::prizeOf(i).prop) << "segment " << i;
}

// The first opening guides the player to "start"; the first spin pays two of prop 0 whatever the
// draw, saved the moment "start" is released, and neither a second press nor the end of the show
// pays again. When the wheel has gone the title's map guide is on show and its clock counts down.
TEST_F(WheelTest, FirstSpinPaysTwoOfPropZeroOnceAndLeadsOnToTheMapGuide)
{
    setReturningPlayer();
    profile()->setIsFirstWheel(false);
    profile()->setIsFirstPlayer_map(false);
    profile()->saveData();
    UI_WheelLayer* shown = openWheel();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(find(shown, "Panel_bg")->isVisible());
    EXPECT_TRUE(find(shown, "Panel_bg_k0")->isVisible());
    EXPECT_NE(find(shown, GuideHand::kName), nullptr);

    fixDraws({0.0});  // segment 0 for a returning player
    tap(shown, "start");
    reloadProfile();
    EXPECT_EQ(prop(0), 2);
    EXPECT_TRUE(profile()->getIsFirstWheel());
    EXPECT_FALSE(profile()->getIsLimitWheel());
    EXPECT_EQ(shown->getResultIndex(), 3);
    EXPECT_EQ(find(shown, GuideHand::kName), nullptr);
    EXPECT_FALSE(find(shown, "exit")->isVisible());

    tap(shown, "start");  // pressed again while the disc turns
    step(3);
    tap(shown, "start");
    step(12);
    EXPECT_EQ(wheel(), nullptr);
    reloadProfile();
    EXPECT_EQ(prop(0), 2);
    EXPECT_EQ(countLogged("curIndex = 3"), 1);
    EXPECT_NE(title->getGuide(), nullptr) << "the map guide follows the first spin";
    EXPECT_FALSE(profile()->getIsLimitWheel());
    EXPECT_LT(profile()->getWheelTimer(), 1.0f);
}

// A returning player's draw decides the segment; the disc turns 2520° and stops at its angle.
TEST_F(WheelTest, TheDiscStopsAtTheDrawnSegmentsAngle)
{
    setReturningPlayer();
    struct Case {
        double fraction;
        int index, prop, count;
    };
    for (Case c : {Case{4.0 / 60, 0, 4, 1}, Case{13.0 / 60, 5, 3, 2}, Case{31.0 / 60, 3, 0, 2}, Case{40.0 / 60, 2, 2, 1},
                   Case{55.0 / 60, 1, 3, 2}, Case{23.0 / 60, 4, 1, 1}}) {
        SCOPED_TRACE(c.index);
        profile()->allProps.clear();
        profile()->setIsLimitWheel(true);
        profile()->saveData();
        UI_WheelLayer* shown = openWheel();
        ASSERT_NE(shown, nullptr);
        ze::Node* disc = find(find(shown, "bg0"), "bg1");
        fixDraws({c.fraction});
        tap(shown, "start");
        EXPECT_EQ(shown->getResultIndex(), c.index);
        step(9.8f);  // the last turn is over
        const int angle = c.index == 0 ? 360 : 60 * c.index;
        EXPECT_NEAR(disc->getRotation(), 2520 + angle, 0.01);
        step(4);
        EXPECT_EQ(wheel(), nullptr);
        reloadProfile();
        for (int id = 0; id < AllUserData::kPropCount; ++id)
            EXPECT_EQ(prop(id), id == c.prop ? c.count : 0) << "prop " << id;
    }
}

// "exit" before a spin uses nothing up: the clock and the limit flag stay, and a first opening
// left this way guides again the next time.
TEST_F(WheelTest, ExitBeforeSpinningKeepsTheTurnAndTheGuide)
{
    setReturningPlayer();
    profile()->setIsFirstWheel(false);
    profile()->setWheelTimer(600);
    profile()->saveData();
    UI_WheelLayer* shown = openWheel();
    ASSERT_NE(shown, nullptr);
    tap(shown, "exit");
    tap(shown, "exit");
    step(1.5f);
    EXPECT_EQ(wheel(), nullptr);
    reloadProfile();
    EXPECT_TRUE(profile()->getIsLimitWheel());
    EXPECT_FLOAT_EQ(profile()->getWheelTimer(), 600);
    EXPECT_FALSE(profile()->getIsFirstWheel());
    EXPECT_EQ(countLogged("curIndex"), 0);

    shown = openWheel();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(find(shown, "Panel_bg_k0")->isVisible());
    EXPECT_NE(find(shown, GuideHand::kName), nullptr);
}

// A press on "exit" that began before "start" was released cannot leave a paid spin behind.
TEST_F(WheelTest, ExitDuringTheSpinDoesNothing)
{
    setReturningPlayer();
    UI_WheelLayer* shown = openWheel();
    ASSERT_NE(shown, nullptr);
    auto* exit = dynamic_cast<ze::ui::Widget*>(find(shown, "exit"));
    fixDraws({40.0 / 60});
    tap(shown, "start");
    exit->setVisible(true);  // as if a second finger held it
    tap(shown, "exit");
    step(1.5f);
    EXPECT_EQ(wheel(), shown) << "the spin goes on";
    step(14);
    EXPECT_EQ(wheel(), nullptr);
    reloadProfile();
    EXPECT_EQ(prop(2), 1);
}

// The bots stopped are all stopped: a ready turn on the title is left alone until they start
// again, and then the bot goes for it.
TEST_F(WheelTest, AStoppedBotLeavesTheReadyWheelAloneUntilStartedAgain)
{
    setReturningPlayer();
    ASSERT_NE(openTitle(), nullptr);
    startAutoPlayer();
    stopAutoPlayer();
    step(3);
    EXPECT_EQ(wheel(), nullptr);

    startAutoPlayer();
    step(3);
    EXPECT_NE(wheel(), nullptr);
    stopAutoPlayer();
}
