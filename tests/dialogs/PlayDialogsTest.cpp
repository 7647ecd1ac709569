/*
 * Runs the goal banner and the pause menu over a real play and checks what they show, when they go
 * and what they ask for. The goal tests open a play, let its frames run until the banner is up,
 * then follow the flying pictures to their landing places. The pause tests open the menu through
 * the play's own callback and read the outcome from the dialog layer, the loader and the session.
 * A player has to be set before openPlay, and the layers can be searched once the play is open.
 */
#include "DialogFixture.h"

#include "Data/Session.h"
#include "Dialogs/UI_GategoalLayer.h"
#include "Dialogs/UI_PauseLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "engine/base/RefPtr.h"
#include "engine/ui/Widget.h"

namespace {

class GateGoalTest : public DialogFixture {
protected:
    // The goal pictures flying in the play's goal container, by name.
    std::vector<ze::Node*> flying(const std::string& name) const
    {
        // These are plain pointers: a caller that runs more frames must hold the pictures first,
        // because a picture leaves its parent on landing.
        std::vector<ze::Node*> out;
        for (ze::Node* child : goalLayer()->getChildren())
            if (child->getName() == name)
                out.push_back(child);
        return out;
    }
    // Runs frames until every node has left its parent (a landed picture removes itself, where
    // it landed); where each is then.
    std::vector<ze::Vec2> landings(const std::vector<ze::RefPtr<ze::Node>>& nodes)
    {
        // The limit of 120 frames keeps a picture that never lands from hanging the test; its
        // position in mid-flight is then returned and fails the caller's check. The nodes come in
        // as RefPtr because they are read after they have left their parent.
        for (int f = 0; f < 120; ++f) {
            bool flyingStill = false;
            for (const auto& node : nodes)
                flyingStill = flyingStill || node->getParent();
            if (!flyingStill)
                break;
            frame();
        }
        std::vector<ze::Vec2> out;
        for (const auto& node : nodes)
            out.push_back(node->getPosition());
        return out;
    }
    // Lets the play's first frames run until the board opens the start banner.
    ze::Node* waitForBanner()
    {
        // Gives up after 30 frames and returns null, so callers assert on the result before they
        // search it.
        for (int i = 0; i < 30 && !goalLayer()->getChildByTag(UI_GategoalLayer::kTag); ++i)
            frame();
        return goalLayer()->getChildByTag(UI_GategoalLayer::kTag);
    }
};

class PauseTest : public DialogFixture {
protected:
    ze::Node* openPause()
    {
        // Goes through the play's callback instead of creating the layer, so that the play is
        // really stopped and the menu is the one it opens itself.
        play->pauseCallback();
        return dialogLayer()->getChildByTag(UI_PauseLayer::kTag);
    }
};

}  // namespace

TEST_F(GateGoalTest, FlightPositionsFollowTheNumberOfGoals)
{
    const float listX[] = {190, 147, 109, 64};
    const float endOffset[] = {114, 66, 43, 0};
    for (int goals = 1; goals <= 4; ++goals) {
        EXPECT_FLOAT_EQ(UI_GategoalLayer::goalListX(goals), listX[goals - 1]);
        for (int i = 0; i < goals; ++i) {
            // Goals are spaced 110 apart on the banner and 77 apart on the panels. For three goals
            // the starts are 109 + 39 = 148, then 258 and 368, and the ends are 43 + 168 = 211,
            // then 288 and 365.
            EXPECT_EQ(UI_GategoalLayer::flightStart(goals, i), ze::Vec2(listX[goals - 1] + 39 + 110.0f * i, 418)) << goals;
            EXPECT_EQ(UI_GategoalLayer::flightEnd(goals, i), ze::Vec2(endOffset[goals - 1] + 168 + 77.0f * i, 913)) << goals;
        }
    }
}

TEST_F(GateGoalTest, ThreeGoalsFlyFromTheBannerToTheirPanels)
{
    setPlayer(60, 41);
    ASSERT_NE(openPlay({PlayRequest::Level, 41}, false), nullptr);
    // The positions below hold for three goals, so a change in the level's data should stop the
    // test here.
    ASSERT_EQ(session().goalSum, 3);
    ze::Node* banner = waitForBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_FLOAT_EQ(find(banner, "goal_listview")->getPositionX(), 109);
    EXPECT_TRUE(find(banner, "zi0")->isVisible());
    EXPECT_TRUE(find(banner, "zi1")->isVisible());
    EXPECT_FALSE(find(banner, "zi3")->isVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(goalLabel(i)->isVisible()) << "hidden until its picture lands";
    // The banner drops in (0.2 s) and waits (0.7 s); then the pictures leave it.
    step(0.9f);
    std::vector<ze::Node*> found = flying("guoo");
    ASSERT_EQ(found.size(), 3u);
    // Holding the pictures keeps them alive after they remove themselves, so their last positions
    // can still be read.
    std::vector<ze::RefPtr<ze::Node>> pictures(found.begin(), found.end());
    const float startX[] = {148, 258, 368};
    const float endX[] = {211, 288, 365};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(pictures[i]->getPositionX(), startX[i], 0.01f) << i;
        // The wide margin in y allows for a picture that has already begun to move up or down in
        // this frame; x must still be at its start.
        EXPECT_NEAR(pictures[i]->getPositionY(), 418, 20.01f) << i;
    }
    const std::vector<ze::Vec2> last = landings(pictures);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(last[i].x, endX[i], 0.01f) << i;
        EXPECT_NEAR(last[i].y, 913, 0.01f) << i;
    }
    EXPECT_TRUE(flying("guoo").empty()) << "each picture removes itself on landing";
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(goalLabel(i)->isVisible()) << i;
    // The banner outlives its pictures: it is still there when the last one has landed and goes
    // within the next 0.2 s.
    EXPECT_EQ(goalLayer()->getChildByTag(UI_GategoalLayer::kTag), banner);
    step(0.2f);
    EXPECT_EQ(goalLayer()->getChildByTag(UI_GategoalLayer::kTag), nullptr) << "gone 1.9 s after it came";
}

TEST_F(GateGoalTest, AChallengeShowsItsTargetAndFliesItToTheGoalPanel)
{
    setPlayer(5, 5);
    ASSERT_NE(openPlay({PlayRequest::Challenge, 2}, false), nullptr);
    ze::Node* banner = waitForBanner();
    ASSERT_NE(banner, nullptr);
    EXPECT_TRUE(find(banner, "zi2")->isVisible());
    EXPECT_FALSE(find(banner, "zi1")->isVisible());
    // Looked up before the flight, because the label then moves from the banner to the goal layer
    // and a search of the banner would miss it.
    ze::Node* label = find(banner, "label");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text(banner, "label"), "12000");
    step(0.9f);
    EXPECT_EQ(label->getParent(), goalLayer());
    EXPECT_NEAR(label->getPositionX(), 270, 0.01f);
    const ze::Vec2 landed = landings({ze::RefPtr<ze::Node>(label)})[0];
    EXPECT_NEAR(landed.x, 200, 0.01f);
    EXPECT_NEAR(landed.y, 920, 0.01f);
    EXPECT_TRUE(goalLabel(0)->isVisible()) << "the target panel is revealed on landing";
}

TEST_F(GateGoalTest, TheGoalsMetBannerShowsTheAwardAndFliesNothing)
{
    setPlayer(60, 41);
    ASSERT_NE(openPlay({PlayRequest::Level, 41}), nullptr);
    ze::Layer* banner = UI_GategoalLayer::create(KGATEGOAL_MET);
    ASSERT_NE(banner, nullptr);
    goalLayer()->addChild(banner, 0, UI_GategoalLayer::kTag);
    EXPECT_TRUE(find(banner, "zi3")->isVisible());
    // One caption is shown for each use: zi0 and zi1 for a level, zi2 for a challenge, zi3 for
    // goals met.
    for (const char* hidden : {"zi0", "zi1", "zi2", "label"})
        EXPECT_FALSE(find(banner, hidden)->isVisible()) << hidden;
    auto* panel = dynamic_cast<ze::ui::Widget*>(find(banner, "Panel_main"));
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->isTouchEnabled()) << "the banner takes no touch";
    // At 1.2 s the start banner's pictures would be in the air, since they leave at 0.9 s, so
    // finding none means that none were sent.
    step(1.2f);
    EXPECT_TRUE(flying("guoo").empty());
    step(0.8f);
    EXPECT_EQ(banner->getParent(), nullptr);
}

TEST_F(PauseTest, ContinueResumesThePlay)
{
    setPlayer(5, 5);
    ASSERT_NE(openPlay({PlayRequest::Level, 5}), nullptr);
    ze::Node* pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_FALSE(playUpdating());
    step(0.2f);
    EXPECT_EQ(pause->getChildren().front()->getOpacity(), 255) << "faded in";
    // The paused play does not hear the back key.
    pressBack();
    frame();
    EXPECT_EQ(dialogLayer()->getChildByTag(UI_PauseLayer::kTag), pause);
    tap(pause, "continue");
    frame();
    EXPECT_TRUE(playUpdating());
    EXPECT_EQ(dialogLayer()->getChildByTag(UI_PauseLayer::kTag), nullptr);
    // Continuing must not ask for a screen change, which would show up as a loader.
    EXPECT_EQ(loader(), nullptr);
}

TEST_F(PauseTest, ASecondPauseStacksNoSecondMenu)
{
    setPlayer(5, 5);
    ASSERT_NE(openPlay({PlayRequest::Level, 5}), nullptr);
    ze::Node* pause = openPause();
    ASSERT_NE(pause, nullptr);
    play->pauseCallback();
    int menus = 0;
    for (ze::Node* child : dialogLayer()->getChildren())
        menus += child->getTag() == UI_PauseLayer::kTag;
    EXPECT_EQ(menus, 1);
    // The second pause must not ask for the advertisement again either.
    EXPECT_EQ(countLogged("showAdvertisement(1003)"), 1);
}

// change and openGateGoal are the values expected after the tap on button.
struct PauseCase {
    const char* name;
    PlayRequest play;
    const char* button;
    SceneChangeEnum change;
    int openGateGoal;
};

class PauseLeave : public PauseTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(PauseLeave, GivingUpAsksForOneScreenChange)
{
    const PauseCase c = GetParam();
    setPlayer(5, 5);
    ASSERT_NE(openPlay(c.play), nullptr);
    // Read after the play has opened, so whatever starting it cost is already taken off.
    const int hearts = profile()->getHeartCount();
    ze::Node* pause = openPause();
    ASSERT_NE(pause, nullptr);
    tap(pause, c.button);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), c.change);
    EXPECT_EQ(session().openGateGoal, c.openGateGoal);
    // A second tap before the change is spent asks for nothing more.
    tap(pause, c.button);
    // This message would show that the second tap had got as far as asking for another change.
    EXPECT_FALSE(logged("a screen change is under way"));
    EXPECT_EQ(profile()->getHeartCount(), hearts) << "the hearts paid stay paid";
}

// The mode decides where the change leads, the button decides openGateGoal: 1 for a restart, 0 for
// leaving.
INSTANTIATE_TEST_SUITE_P(
    Cases, PauseLeave,
    ::testing::Values(PauseCase{"LevelToMain", {PlayRequest::Level, 5}, "tomain", GAME_TO_MAIN, 0},
                      PauseCase{"LevelRestart", {PlayRequest::Level, 5}, "restart", GAME_TO_MAIN, 1},
                      PauseCase{"ChallengeToMain", {PlayRequest::Challenge, 1}, "tomain", GAME_TO_CHALLENGE, 0},
                      PauseCase{"ChallengeRestart", {PlayRequest::Challenge, 1}, "restart", GAME_TO_CHALLENGE, 1}),
    [](const ::testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });
