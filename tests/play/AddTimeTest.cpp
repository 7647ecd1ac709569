/*
 * Checks the dialog that sells 40 more seconds for 50 gold in the middle of a play. SetUp starts a
 * level, a test sets the gold in the profile, opens the offer and taps its buttons, and step()
 * moves the game time on. The outcome is read from three places: gold from the profile, seconds
 * and the offer's state from the board's clock, and the dialog itself from the scene's dialog
 * layer. The challenge and bot tests build the dialog directly and read it without opening it in
 * the scene.
 */
#include "PlayFixture.h"

#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Dialogs/UI_AddtimeLayer.h"
#include "Scene/GameBox.h"
#include "Scene/PlayNodes.h"
#include "Tools/ChallengeBot.h"
#include "engine/scene/Layer.h"

namespace {

// The add-time offer over a running level play, opened the way the board opens it.
class AddTimeTest : public PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        startPlay();
    }
    void TearDown() override
    {
        // The maker and the mall flag sit in the PublicApi instance, which outlives a test, so
        // both are put back before the base class tears down.
        PublicApi::GetInstance()->setLayerMaker(nullptr);
        PublicApi::GetInstance()->setUnavailable(LAYER_MALL, false);
        PlayFixture::TearDown();
    }

    static AllUserData* user() { return PublicApi::GetInstance()->getUserData(); }

    UI_AddtimeLayer* offer(int index)
    {
        box->clock.openOffer(index);  // as the board marks the offer it makes
        scene->addTimeCallback(index);
        // dynamic_cast gives null for a missing child and for one of another type, so the tests
        // assert the result before using it.
        return dynamic_cast<UI_AddtimeLayer*>(scene->getDialogLayer()->getChildByTag(GameScene::kAddTimeTag));
    }
    UI_AddtimeLayer* shown() const
    {
        return dynamic_cast<UI_AddtimeLayer*>(scene->getDialogLayer()->getChildByTag(GameScene::kAddTimeTag));
    }
    void press(UI_AddtimeLayer* dialog, const char* name)
    {
        ze::Node* button = PlayNodes::find(dialog->getPanelMain(), name);
        // A failed assertion returns from press alone; the calling test carries on.
        ASSERT_NE(button, nullptr);
        const ze::Size size = button->getContentSize();
        // Half the content size is the button's middle in its own space, wherever its anchor lies.
        tapScreen(button->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2)));
        step(1.0f / 60);
    }
    static std::string count(UI_AddtimeLayer* dialog)
    {
        return PlayNodes::getText(PlayNodes::find(dialog->getPanelMain(), "time_label"));
    }
};

// Gives a bare named layer for the mall and null for another kind. The layer has no way to close
// itself, so it stays until the test removes it.
ze::Layer* mallDouble(LayerNode kind, int)
{
    if (kind != LAYER_MALL)
        return nullptr;
    ze::Layer* mall = ze::Layer::create();
    mall->setName("mall");
    return mall;
}

TEST_F(AddTimeTest, FiftyGoldBuyFortySecondsAndThePlayGoesOn)
{
    user()->setGoldCount(50);
    // About 7 s are then played, 2 in startPlay and 5 here, so the 40 s credit takes elapsed to
    // roughly -33: it must not be clamped at 0.
    step(5);
    UI_AddtimeLayer* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(scene->isUpdating()) << "the play waits under the offer";
    const float elapsed = box->clock.elapsed;
    press(dialog, "sure");
    EXPECT_EQ(user()->getGoldCount(), 0);
    EXPECT_NEAR(box->clock.elapsed, elapsed - 40, 0.05f) << "40 s, less the frames since";
    EXPECT_EQ(box->clock.offer(0), TimeOffer::Taken);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_TRUE(scene->isUpdating());
    // Reading the profile back replaces the value in memory, so the next check sees what the
    // purchase stored.
    user()->loadData();
    EXPECT_EQ(user()->getGoldCount(), 0) << "saved";
}

TEST_F(AddTimeTest, WithFortyNineGoldTheMallOpensAndTheCountWaitsUntilItCloses)
{
    PublicApi::GetInstance()->setLayerMaker(&mallDouble);
    // One gold short of the price, the closest amount that must still be refused.
    user()->setGoldCount(49);
    UI_AddtimeLayer* dialog = offer(1);
    ASSERT_NE(dialog, nullptr);
    step(1.0f);
    const std::string before = count(dialog);
    press(dialog, "sure");
    EXPECT_EQ(user()->getGoldCount(), 49);
    ASSERT_NE(dialog->getChildByTag(UI_AddtimeLayer::kMallTag), nullptr);
    // Longer than the 9.5 s an offer lives, so a count still running under the mall would have
    // closed it.
    step(12);
    EXPECT_EQ(shown(), dialog) << "the offer waits for the mall";
    EXPECT_EQ(count(dialog), before);
    EXPECT_EQ(dialog->getPanelMain()->getOpacity(), 0);

    user()->setGoldCount(120);  // bought in the mall
    dialog->removeChildByTag(UI_AddtimeLayer::kMallTag);
    dialog->resumeLabel();
    // A number stays for 0.95 s, so one full second must change it wherever in its time the count
    // was stopped.
    step(1.0f);
    EXPECT_EQ(dialog->getPanelMain()->getOpacity(), 255);
    EXPECT_NE(count(dialog), before) << "the count goes on";
    const float elapsed = box->clock.elapsed;
    press(dialog, "sure");
    EXPECT_EQ(user()->getGoldCount(), 70);
    EXPECT_NEAR(box->clock.elapsed, elapsed - 40, 0.05f) << "40 s, less the frames since";
    EXPECT_EQ(box->clock.offer(1), TimeOffer::Taken);
}

TEST_F(AddTimeTest, WithoutAMallTheShortOfferStaysAndKeepsCounting)
{
    PublicApi::GetInstance()->setUnavailable(LAYER_MALL, true);
    user()->setGoldCount(49);
    UI_AddtimeLayer* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "sure");
    EXPECT_EQ(dialog->getPanelMain()->getOpacity(), 255);
    // With the frame in press about 2.52 s have passed, which is two whole steps of 0.95 s: 10 - 2
    // = 8.
    step(2.5f);
    EXPECT_EQ(count(dialog), "8");
    // About 10.5 s in total, past the 9.5 s limit, so the refused press has not prolonged the
    // offer.
    step(8);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(user()->getGoldCount(), 49);
}

// Ten numbers of 0.95 s each make up the 9.5 s. The steps below add up to 1/60, 0.967, 9.4 and
// 9.55 s, close to either side of the changes they check.
TEST_F(AddTimeTest, TheRingCountsTenToOneAndTheOfferLapsesAfterNineAndAHalfSeconds)
{
    user()->setGoldCount(500);
    UI_AddtimeLayer* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    step(1.0f / 60);
    EXPECT_EQ(count(dialog), "10");
    step(0.95f);
    EXPECT_EQ(count(dialog), "9");
    // Subtracting the time already stepped brings the total to 9.4 s: nine changes are over (the
    // last at 8.55 s), which leaves "1".
    step(9.4f - 0.95f - 1.0f / 60);
    EXPECT_EQ(shown(), dialog);
    EXPECT_EQ(count(dialog), "1");
    step(0.15f);
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(box->clock.offer(0), TimeOffer::Open) << "declined";
    EXPECT_EQ(user()->getGoldCount(), 500);
    EXPECT_TRUE(scene->isUpdating());
}

TEST_F(AddTimeTest, DecliningResumesThePlayAndKeepsTheGold)
{
    user()->setGoldCount(500);
    UI_AddtimeLayer* dialog = offer(2);
    ASSERT_NE(dialog, nullptr);
    press(dialog, "exit");
    EXPECT_EQ(shown(), nullptr);
    EXPECT_EQ(user()->getGoldCount(), 500);
    EXPECT_TRUE(scene->isUpdating());
}

TEST_F(AddTimeTest, LevelGoalsShowTheirCountsUntilDone)
{
    // A goal's three values are its kind, the count needed and the count reached: kind 2 stands at
    // 4 of 9, kind 3 is done at 7 of 7.
    session().goalSum = 2;
    session().goalValue[0][0] = 2;
    session().goalValue[0][1] = 9;
    session().goalValue[0][2] = 4;
    session().goalValue[1][0] = 3;
    session().goalValue[1][1] = 7;
    session().goalValue[1][2] = 7;
    UI_AddtimeLayer* dialog = offer(0);
    ASSERT_NE(dialog, nullptr);
    ze::Node* list = PlayNodes::find(dialog->getPanelMain(), "goal_listview");
    EXPECT_FLOAT_EQ(list->getPositionX(), 202);
    // The rows are named by the goal's index, not by its kind: kind 2 is "fruit0".
    ze::Node* open = PlayNodes::find(list, "fruit0");
    ze::Node* done = PlayNodes::find(list, "fruit1");
    EXPECT_EQ(open->getChildrenCount(), 4u) << "frame, fruit, count and mark";
    EXPECT_EQ(done->getChildrenCount(), 3u) << "no count once done";
    bool counted = false;
    for (ze::Node* child : open->getChildren())
        counted = counted || PlayNodes::getText(child) == "4/9";
    EXPECT_TRUE(counted);
}

TEST_F(AddTimeTest, AChallengeShowsThePointsToTheTargetOrToTheBestScore)
{
    // Below the target the label shows what is missing to it, 5000 - 3000 = 2000. From there on
    // the best score is the aim: 9000 - 6000 = 3000, and 0 when the score equals it.
    struct Case {
        int score, target, best;
        const char* caption;
        const char* missing;
    } cases[] = {{3000, 5000, 0, "goal_zi", "2000"}, {6000, 5000, 9000, "mostHighScore_zi", "3000"},
                 {9500, 5000, 9500, "mostHighScore_zi", "0"}};
    session().curMode = CurMode_challenge;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missing);
        session().goalCount = c.score;
        session().goalTarget = c.target;
        session().mostHighScore = c.best;
        // The dialog takes its figures from the session, so the session is filled before each
        // create.
        UI_AddtimeLayer* dialog = UI_AddtimeLayer::create(0);
        ASSERT_NE(dialog, nullptr);
        ze::Node* bg = PlayNodes::find(dialog->getPanelMain(), "bg");
        EXPECT_TRUE(PlayNodes::find(bg, c.caption)->isVisible());
        EXPECT_EQ(PlayNodes::find(bg, "goal_zi")->isVisible(), std::string(c.caption) == "goal_zi");
        EXPECT_EQ(PlayNodes::getText(PlayNodes::find(bg, "goal_label")), c.missing);
    }
}

TEST_F(AddTimeTest, TheBotTakesTheOfferOnlyWhenItMeansToAndHasTheGold)
{
    struct Case {
        bool accept;
        int gold;
        const char* button;
    } cases[] = {{true, 50, "sure"}, {true, 49, "exit"}, {false, 500, "exit"}};
    for (const Case& c : cases) {
        // Two cases expect "exit", so the gold is added to tell them apart in a failure.
        SCOPED_TRACE(c.button + std::to_string(c.gold));
        user()->setGoldCount(c.gold);
        UI_AddtimeLayer* dialog = UI_AddtimeLayer::create(0);
        ASSERT_NE(dialog, nullptr);
        ze::Node* button = ChallengeBot::answer(*dialog, c.accept);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getName(), c.button);
    }
}

}  // namespace
