/*
 * Runs plays inside the test process, frame by frame, and checks which tutorial guide or story
 * panel shows, when the play clock starts and how the two saved counters move. A test opens a play
 * with chosen counters, steps until a named guide or panel appears, then taps or drags and looks
 * again. The wait helpers stop at the first matching frame, so later steps and inputs are timed
 * from that frame. Order matters within a test: an input belongs to the guide on show, and
 * skipping one leaves the lesson where it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "../companions/DrawnBox.h"
#include "../play/PlayFixture.h"
#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GuideRunner.h"
#include "Scene/PlayNodes.h"
#include "Scene/StoryPanels.h"
#include "engine/armature/Armature.h"

namespace {

// A first play whose start banner runs as in the game; the tutorial counters decide the guides.
class GuideFixture : public PlayFixture {
protected:
    void openPlay(const PlayRequest& request, int levelCounter, int challengeCounter)
    {
        // Both counters go into the profile before startPlay; anything the scene decides while
        // opening would otherwise still see the values of the play before.
        profile()->setIsFirstPlayer_mapGame(levelCounter);
        profile()->setIsFirstPlayer_challengeGame(challengeCounter);
        startPlay(request, false);
    }
    ze::Node* guide() const { return scene->guides().current(); }
    // With no guide on show the name is "", so tests can compare names without a null check.
    std::string guideName() const { return guide() ? guide()->getName() : ""; }
    bool hasHand() const { return guide() && guide()->getChildByName("hand"); }
    // Steps until the named guide shows (true) or seconds have passed (false).
    bool waitFor(const std::string& name, float seconds)
    {
        // The name is tested before each step, so a guide already on show returns at once without
        // moving time. The limit counts frames: 0.5 s allows 30 steps, 8 s allows 480.
        for (int i = 0; i < static_cast<int>(seconds * 60) && guideName() != name; ++i)
            step(1.0f / 60);
        return guideName() == name;
    }
    std::string panelName() const
    {
        const auto& panels = scene->storyLayer()->getChildren();
        // Only the last child counts, so an older panel still in the layer does not mask the
        // newest one. An empty layer gives "".
        return panels.empty() ? "" : panels.back()->getName();
    }
    bool waitForPanel(const std::string& name, float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60) && panelName() != name; ++i)
            step(1.0f / 60);
        return panelName() == name;
    }
    bool waitForBoss(float seconds)
    {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !scene->fight().boss(); ++i)
            step(1.0f / 60);
        return scene->fight().boss() != nullptr;
    }
};

using LevelGuideTest = GuideFixture;
using StoryTest = GuideFixture;

}  // namespace

// A new player's first level-1 play: the clock, the drag on column 5, the score, the hammer on
// (3, 4) and the tap on (3, 2); only then does the clock start.
TEST_F(LevelGuideTest, TheFirstLevelOnePlayTeachesStepByStep)
{
    // The level counter -1 brings up the lesson. The same level opened with 0 shows no guide, as
    // PlayersPastTheLessonStartWithoutGuides checks.
    openPlay({PlayRequest::Level, 1}, -1, 2);
    ASSERT_TRUE(waitFor("newGuide0", 8));
    EXPECT_TRUE(hasHand());
    EXPECT_FALSE(box->isStarted);
    ASSERT_TRUE(waitFor("newGuide1", 3.5f)) << "the clock guide closes by itself after 3 s";
    EXPECT_TRUE(hasHand());

    tap(cell(5, 1));
    step(0.1f);
    EXPECT_EQ(guideName(), "newGuide1") << "a tap instead of the drag shows the drag guide again";

    drag(cell(5, 1), cell(5, 0));
    EXPECT_EQ(scene->guides().step(), 1);
    // The resting scale has to be read before the score guide shows, because the check below
    // compares the swollen label with it.
    const float restScale = scene->effects().scoreLabel()->getScaleX();
    ASSERT_TRUE(waitFor("newGuide2", 1));
    step(0.35f);
    EXPECT_GT(scene->effects().scoreLabel()->getScaleX(), restScale * 1.5f) << "the score swells while its guide shows";
    EXPECT_GT(std::stoi(labelText("scorelabel")), 0) << "the drag made the first match";

    ASSERT_TRUE(waitFor("newGuide3", 3)) << "the score guide closes by itself";
    tapScreen(ze::Vec2(178, 48));  // the hammer's button
    EXPECT_EQ(scene->props().mode(), PropMode::Hammer);
    ASSERT_TRUE(waitFor("newGuide4", 0.5f));

    step(1.5f);
    tap(cell(3, 4));
    ASSERT_TRUE(waitFor("newGuide5", 0.5f));
    EXPECT_FALSE(hasHand()) << "the last hand comes 2 s late";
    // waitFor returned on the guide's first frame, so 2.1 s from there lands just after the hand's
    // 2 s delay.
    step(2.1f);
    EXPECT_TRUE(hasHand());
    EXPECT_FALSE(box->isStarted);
    tap(cell(3, 2));
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(box->isStarted);
    EXPECT_EQ(profile()->getIsFirstPlayer_mapGame(), -1) << "the counter moves on at 49 s";
}

TEST_F(LevelGuideTest, AtFortyNineSecondsTheAddTimePropIsShownAndUsed)
{
    openPlay({PlayRequest::Level, 1}, -1, 2);
    scene->setGiftBagState(1);
    box->gateGoalShown = true;
    box->isStarted = true;
    box->setLock(false);
    // The lesson is skipped by setting the play's state by hand. On a clock that counts down from
    // 60, 11.5 s elapsed leaves 48.5, just past the 49 s mark, so the guide is due at once.
    box->clock.elapsed = 11.5f;
    ASSERT_TRUE(waitFor("newGuide6", 2));
    EXPECT_EQ(profile()->getIsFirstPlayer_mapGame(), 0);
    EXPECT_FALSE(scene->isUpdating()) << "the play waits";
    // The bonus is read before the prop is used, so the last check measures only what the prop
    // adds, whatever the play began with.
    const float bonus = box->clock.bonusTime;
    tapScreen(ze::Vec2(62, 41));
    // The hand goes as soon as the prop is tapped, while the end of the guide and the resumed play
    // are looked for only 2.1 s later.
    EXPECT_FALSE(hasHand());
    step(2.1f);
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(scene->isUpdating());
    step(1);
    EXPECT_FLOAT_EQ(box->clock.bonusTime, bonus + 5);
}

TEST_F(LevelGuideTest, LaterLevelsTeachTheirPropsAndRaiseTheCounter)
{
    struct Case {
        int level;
        int counter;
        const char* first;
        const char* second;  // "" when the prop's own handler ends the lesson
        ze::Vec2 button;
        ze::Vec2 spot;
        int raisedTo;
    };
    // In these rows a lesson needs the counter at level - 2 and leaves it at level - 1: level 2
    // goes from 0 to 1, level 3 from 1 to 2. The first level fits too, from -1 to 0.
    const Case cases[] = {
        {2, 0, "newGuide13", "newGuide14", {274, 48}, {304, 340}, 1},
        {3, 1, "newGuide15", "newGuide16", {381, 48}, {237, 374}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        openPlay({PlayRequest::Level, c.level}, c.counter, 2);
        ASSERT_TRUE(waitFor(c.first, 8));
        tapScreen(c.button);
        ASSERT_TRUE(waitFor(c.second, 0.5f));
        tapScreen(c.spot);
        EXPECT_EQ(guide(), nullptr);
        EXPECT_TRUE(box->isStarted);
        EXPECT_EQ(profile()->getIsFirstPlayer_mapGame(), c.raisedTo);
    }
}

TEST_F(LevelGuideTest, PlayersPastTheLessonStartWithoutGuides)
{
    struct Case {
        int level;
        int counter;
    };
    // Levels 1 and 2 come with the counter their own lesson would leave behind. Level 5 comes with
    // the untouched -1, which must not bring up the level-1 lesson there.
    const Case cases[] = {{1, 0}, {2, 1}, {5, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        openPlay({PlayRequest::Level, c.level}, c.counter, 2);
        // The start banner still runs, so the clock gets up to 480 frames to start. The loop ends
        // early once it does, and the expectation below catches a play that never starts.
        for (int i = 0; i < 60 * 8 && !box->isStarted; ++i)
            step(1.0f / 60);
        EXPECT_TRUE(box->isStarted);
        EXPECT_EQ(guide(), nullptr);
        tap(cell(2, 2));
        step(0.1f);
        EXPECT_EQ(guide(), nullptr) << "a tap shows no drag guide outside the lesson";
    }
}

// The first challenge tells the story in five panels, whether the player taps or waits.
TEST_F(StoryTest, TheFirstChallengeTellsTheStoryThenTeachesTheDrag)
{
    for (bool tapping : {true, false}) {
        SCOPED_TRACE(tapping);
        openPlay({PlayRequest::Challenge, 0}, 3, -1);
        ASSERT_TRUE(waitForPanel("storyPanel0", 8));
        EXPECT_EQ(scene->fight().boss(), nullptr);
        // The play's own girl stays hidden while the story is told.
        EXPECT_FALSE(PlayNodes::find(scene->panelTop(), "girl0")->isVisible());
        for (int panel = 1; panel <= 4; ++panel) {
            if (tapping) {
                step(0.3f);
                tapScreen(ze::Vec2(270, 480));
            }
            // Without taps the panel has to move on by itself, so this limit must be longer than a
            // panel's own showing time.
            ASSERT_TRUE(waitForPanel("storyPanel" + std::to_string(panel), 3.6f)) << panel;
        }
        ASSERT_TRUE(waitForBoss(3));
        EXPECT_TRUE(scene->storyLayer()->getChildren().empty()) << "the story gives way to the play";
        EXPECT_TRUE(scene->fight().sister()->isVisible());
        EXPECT_NE(scene->fight().slash(), nullptr);
        // The counter already moves from -1 to 0 by the time the drag guide shows, although the
        // clock has not started yet.
        EXPECT_EQ(profile()->getIsFirstPlayer_challengeGame(), 0);
        EXPECT_EQ(guideName(), "newGuide7");
        EXPECT_EQ(scene->guides().step(), 7);
        EXPECT_FALSE(box->isStarted);
    }
}

// The story's speech bubbles keep clear of their speaker's face, the sister's in panels 0 and 3
// and the girl's in panel 2, and the story's boss is in view beside them.
TEST_F(StoryTest, TheBubblesLeaveTheSpeakersFacesInView)
{
    struct Case {
        int panel;
        const char* speaker;  // the speaking figure in the panel
        bool bossShows;
    };
    const Case cases[] = {{0, "fruit_armature", true}, {2, "girl0", true}, {3, "fruit_armature", false}};
    openPlay({PlayRequest::Challenge, 0}, 3, -1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel);
        ASSERT_TRUE(waitForPanel("storyPanel" + std::to_string(c.panel), 8));
        step(0.5f);  // panel 3 speaks once the others have left
        ze::Node* panel = scene->storyLayer()->getChildren().back();
        // The cast gives null both for a missing node and for one that is no armature, so the
        // assertion below covers both.
        auto* figure = dynamic_cast<ze::Armature*>(PlayNodes::find(panel, c.speaker));
        ASSERT_NE(figure, nullptr);
        ASSERT_NE(figure->getBone("head"), nullptr);
        const ze::Rect head = drawnBox(figure->getBone("head"));
        // The face is a single point, the middle of the head's drawn box. A bubble may therefore
        // overlap the edge of the head, but not its centre.
        const ze::Vec2 face(head.getMidX(), head.getMidY());
        for (const char* part : {"speechFrame", "speechText"}) {
            ze::Node* bubble = panel->getChildByName(part);
            ASSERT_NE(bubble, nullptr) << part;
            // This local box is the bubble's rectangle and hides the fixture's box until the end
            // of the loop body.
            const ze::Rect box = drawnBox(bubble);
            EXPECT_FALSE(box.containsPoint(face)) << part;
            EXPECT_GE(shareOnScreen(box), 1.0f) << part;
        }
        if (c.bossShows) {
            // The boss may reach a tenth of its box beyond the screen, whereas the bubble parts
            // must fit completely.
            EXPECT_GE(shareOnScreen(drawnBox(panel->getChildByName("boss_act"))), 0.9f);
        }
    }
}

TEST_F(StoryTest, LaterChallengesShowOnlyTheBossEntrance)
{
    struct Case {
        int type;
        int counter;
        const char* guide;  // "" when the clock starts at once
        const char* caption;
        int raisedTo;
    };
    // Types 1 and 2 are introduced when the counter is one below the type, and the counter then
    // rises to the type. Type 0 with counter 0 and type 3 with counter 2 start without a guide and
    // leave the counter alone.
    const Case cases[] = {
        {0, 0, "", "", 0},
        {1, 0, "newGuide18", "zi0", 1},
        {2, 1, "newGuide20", "zi1", 2},
        {3, 2, "", "", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        openPlay({PlayRequest::Challenge, c.type}, 3, c.counter);
        ASSERT_TRUE(waitForPanel("storyPanel4", 8));
        ASSERT_TRUE(waitForBoss(3));
        EXPECT_EQ(guideName(), c.guide);
        // The clock must run exactly when no guide is expected: an empty name requires true, a
        // named guide requires false.
        EXPECT_EQ(box->isStarted, std::string(c.guide).empty());
        EXPECT_EQ(profile()->getIsFirstPlayer_challengeGame(), c.raisedTo);
        // Rows without a caption have no introduction to inspect or to tap away, so they end here.
        if (std::string(c.caption).empty())
            continue;
        step(0.3f);
        ze::Node* caption = PlayNodes::find(guide(), c.caption);
        ASSERT_NE(caption, nullptr);
        EXPECT_TRUE(caption->isVisible());
        // The node that slides is two levels above the caption, and x = 0 is where it comes to
        // rest.
        EXPECT_FLOAT_EQ(caption->getParent()->getParent()->getPositionX(), 0) << "the introduction has slid in";
        tap(cell(5, 2));
        EXPECT_EQ(guide(), nullptr);
        EXPECT_TRUE(box->isStarted);
    }
}

TEST_F(StoryTest, TheFirstChallengeTeachesTheScoreAndTheProps)
{
    openPlay({PlayRequest::Challenge, 0}, 3, -1);
    ASSERT_TRUE(waitForPanel("storyPanel0", 8));
    for (int panel = 1; panel <= 4; ++panel)
        ASSERT_TRUE(waitForPanel("storyPanel" + std::to_string(panel), 3.6f));
    ASSERT_TRUE(waitFor("newGuide7", 4));
    drag(cell(5, 1), cell(5, 0));
    EXPECT_EQ(scene->guides().step(), 8);
    ASSERT_TRUE(waitFor("newGuide8", 1.5f));
    EXPECT_FALSE(scene->isUpdating()) << "the score guide pauses the play";
    // The guide has to close although the play is paused, so its timing must not depend on the
    // scene's own updating.
    ASSERT_TRUE(waitFor("newGuide9", 3.5f)) << "it closes by itself";
    EXPECT_TRUE(scene->isUpdating());
    tapScreen(ze::Vec2(269, 42));
    EXPECT_EQ(scene->props().mode(), PropMode::ColumnClearer);
    ASSERT_TRUE(waitFor("newGuide10", 0.5f));
    tap(cell(3, 4));
    EXPECT_EQ(guide(), nullptr);
    EXPECT_TRUE(box->isStarted);
}
