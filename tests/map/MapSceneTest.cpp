// The map screen: where it scrolls to, its level buttons, picking a level, the counters and the
// heart clock, the decorations, and what it does when a play comes back to it.
#include <algorithm>

#include "MapFixture.h"
#include "Data/PublicApi.h"
#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Scene/LoadScene.h"
#include "Scene/MapMarker.h"
#include "Scene/MapPaths.h"
#include "Scene/PlayNodes.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"

namespace {

using MapSceneTest = MapFixture;


// The index counts from zero, so level 20's marker rest is markerRest(map, 19). It is worked out
// from the button's present position through the marker's own rule, so the tests hold no
// coordinates of their own.
ze::Vec2 markerRest(MapScene* map, int index) { return MapMarker::restOver(map->getLevelButton(index)->getPosition()); }

struct ScrollCase {
    int level;
    float expectedY;  // NAN: 480 minus the button's height
};

// MapFixture is already a gtest fixture, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MapScroll : public MapFixture, public ::testing::WithParamInterface<ScrollCase> {};

// The inner container's y is an offset added to a button's own y: 480 minus the button's y puts
// the button at the middle of a 960-high screen. A button at 3000 would need -2520. The offset is
// held between -13051 and 0, which is why levels 1 and 4 expect 0 and level 200 expects the far
// end.
TEST_P(MapScroll, CurrentLevelSitsAtMidScreenWithinTheMapsEnds)
{
    const ScrollCase c = GetParam();
    setPlayer(200, c.level);
    ASSERT_NE(openMap(), nullptr);
    const float y = map->getScrollView()->getInnerContainerPosition().y;
    const float buttonY = map->getLevelButton(c.level - 1)->getPosition().y;
    // NAN compares equal to nothing, itself included, so the marker value has to be recognised
    // with isnan before a number is chosen to compare with.
    EXPECT_FLOAT_EQ(y, std::isnan(c.expectedY) ? 480 - buttonY : c.expectedY);
    EXPECT_GE(y, -13051);
    EXPECT_LE(y, 0);
    EXPECT_EQ(session().curLevel, c.level);
}

INSTANTIATE_TEST_SUITE_P(Levels, MapScroll,
                         ::testing::Values(ScrollCase{1, 0}, ScrollCase{4, 0}, ScrollCase{37, NAN}, ScrollCase{120, NAN},
                                           ScrollCase{200, -13051}));

TEST_F(MapSceneTest, UnlockedButtonsAreEnabledNumberedAndMarkedLockedOnesDimmed)
{
    setPlayer(37, 37);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(map->getTag(), MapScene::kLayerTag);
    // The indices sit on both sides of each change: 8 and 9 are levels 9 and 10, where a second
    // digit comes in, 98 and 99 are levels 99 and 100, where a third does, and 36 and 37 are the
    // last unlocked and the first locked level.
    for (int i : {0, 8, 9, 36, 37, 98, 99, 199}) {
        ze::ui::Button* button = map->getLevelButton(i);
        ASSERT_NE(button, nullptr) << i;
        ze::Node* label = button->getChildByName("label");
        ASSERT_NE(label, nullptr) << i;
        EXPECT_EQ(PlayNodes::getText(label), std::to_string(i + 1));
        EXPECT_FLOAT_EQ(label->getScale(), i <= 8 ? 0.77f : i <= 98 ? 0.69f : 0.59f) << i;
        const bool unlocked = i < 37;
        EXPECT_EQ(button->isEnabled(), unlocked) << i;
        EXPECT_EQ(label->getOpacity(), unlocked ? 255 : 76) << i;
        // The unlocked mark: two small pictures and one below, beside the label (and the
        // current level has the highlight).
        const size_t highlight = i == 36 ? 1 : 0;
        // A locked button has its label alone, 1 child. An unlocked one has the label and three
        // pictures, 4, and index 36, the current level, has 5.
        EXPECT_EQ(button->getChildrenCount(), (unlocked ? 4u : 1u) + highlight) << i;
    }
}

TEST_F(MapSceneTest, MarkerWithPortraitFloatsOverTheCurrentLevel)
{
    // The current level is kept below the last unlocked one, so a marker standing on level 37
    // instead of level 20 would fail the position check.
    setPlayer(37, 20);
    profile()->setUserHead(4);
    ASSERT_NE(openMap(), nullptr);
    ze::Node* marker = map->getMarker();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getTag(), MapMarker::kTag);
    EXPECT_EQ(marker->getLocalZOrder(), 1);
    ze::Node* portrait = marker->getChildByName(MapMarker::kPortraitName);
    ASSERT_NE(portrait, nullptr);
    EXPECT_FLOAT_EQ(portrait->getScale(), 0.68f);
    const ze::Vec2 rest = markerRest(map, 19);
    EXPECT_NEAR(marker->getPosition().y, rest.y, 0.01f);
    // It bobs between its rest and 14 below.
    float lowest = rest.y;
    // One second of single frames. Sampling each frame catches the bottom of the bob, which one
    // long step could jump over.
    for (int i = 0; i < 60; ++i) {
        step(1.0f / 60);
        lowest = std::min(lowest, marker->getPosition().y);
        EXPECT_LE(marker->getPosition().y, rest.y + 0.01f);
    }
    EXPECT_NEAR(lowest, rest.y - 14, 0.5f);
    // On a plain opening the marker is in full view; it is when moving on to another level that it
    // fades in.
    EXPECT_EQ(marker->getOpacity(), 255);
}

TEST_F(MapSceneTest, PickingALevelArmsItsOwnRecordAndAsksForTheGates)
{
    struct Pick {
        int level;
        int recordId;  // levels 161..200 replay the records of 1..40
    };
    for (Pick pick : {Pick{1, 1}, Pick{21, 21}, Pick{37, 37}, Pick{161, 1}, Pick{180, 20}}) {
        SCOPED_TRACE(pick.level);
        // The player starts on a level other than the one picked, so that the checks on the
        // current level can't pass without the tap having worked.
        setPlayer(200, pick.level == 1 ? 2 : 1);
        ASSERT_NE(openMap(), nullptr);
        // Leftovers of an earlier play. Picking must clear the progress in goalValue[0][2] and the
        // score, which the checks below could not tell if both were 0 from the start.
        session().goalValue[0][2] = 9;
        session().curScore = 500;
        ze::ui::Button* button = map->getLevelButton(pick.level - 1);
        // The tap goes to a place on the screen, so the button is first scrolled to mid-height;
        // level 180 would otherwise be far outside the view of a map opened at level 1.
        map->getScrollView()->setInnerContainerPosition(ze::Vec2(0, 480 - button->getPosition().y));
        // The count runs on through the picks of this test, so each pick is measured as a
        // difference.
        const int gatesBefore = asked(LAYER_GATES);
        tapNode(button);
        EXPECT_TRUE(logged("button = " + std::to_string(pick.level - 1)));
        EXPECT_EQ(session().curLevel, pick.level);
        EXPECT_EQ(profile()->getCurLevel(), pick.level);
        // Past level 160 the record is the level less 160: 161 gives 1 and 180 gives 20. The
        // session and the profile still hold the level's own number.
        EXPECT_EQ(session().curLevelData.id, pick.recordId);
        EXPECT_EQ(session().curScore, 0);
        // The first goal is read next, so there must be at least one. Its three values are the
        // species, the number wanted and the number reached so far.
        ASSERT_GE(session().goalSum, 1);
        EXPECT_EQ(session().goalValue[0][0], session().curLevelData.fruitSpecies[0]);
        EXPECT_EQ(session().goalValue[0][1], session().curLevelData.number[0]);
        EXPECT_EQ(session().goalValue[0][2], 0);
        EXPECT_EQ(asked(LAYER_GATES), gatesBefore + 1);
        ASSERT_NE(dialog(MapScene::kGatesTag), nullptr);
        EXPECT_EQ(dialog(MapScene::kGatesTag)->getName(), "dialog8");
        EXPECT_EQ(dialog(MapScene::kGatesTag)->getLocalZOrder(), 0);
        // The marker is on its way to the button and arrives in 0.2 s; the highlight is there.
        step(0.25f);
        EXPECT_NEAR(map->getMarker()->getPosition().x, markerRest(map, pick.level - 1).x, 0.01f);
        EXPECT_FALSE(map->isMarkerTravelling());
        // The search starts at the picked button, so a highlight left on another level's button
        // would not be found.
        ze::Node* highlight = ze::ui::Helper::findByName(button, "gate_armature");
        ASSERT_NE(highlight, nullptr);
        EXPECT_TRUE(highlight->isVisible());
        map->removeFromParent();
    }
    // The choice is saved.
    reloadProfile();
    // 180 is the last pick of the loop, read back after the profile was loaded again, so it must
    // have been written out and not only held in memory.
    EXPECT_EQ(profile()->getCurLevel(), 180);
}

TEST_F(MapSceneTest, ALockedLevelCannotBePicked)
{
    setPlayer(3, 3);
    ASSERT_NE(openMap(), nullptr);
    // Index 3 is level 4, the first one past the three unlocked levels.
    tapNode(map->getLevelButton(3));
    EXPECT_FALSE(logged("button = 3"));
    EXPECT_EQ(profile()->getCurLevel(), 3);
}

TEST_F(MapSceneTest, CountersShowGoldAndHearts)
{
    setPlayer(5, 5, 25);
    profile()->setGoldCount(1234);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(PlayNodes::getText(ze::ui::Helper::findByName(map, "gold_label")), "1234");
    EXPECT_EQ(PlayNodes::getText(ze::ui::Helper::findByName(map, "heart_label")), "25");
    EXPECT_TRUE(logged("count=25"));
    profile()->setGoldCount(99);
    // The open map takes the new amount from the profile when initGold is called again; it need
    // not be reopened.
    map->initGold();
    EXPECT_EQ(PlayNodes::getText(ze::ui::Helper::findByName(map, "gold_label")), "99");
}

TEST_F(MapSceneTest, TwentyFiveHeartsDoNotTickTheClockFewerDo)
{
    setPlayer(5, 5, 25);
    profile()->setHeartTimer(2950);  // what a tick would overwrite
    profile()->saveData();
    ASSERT_NE(openMap(), nullptr);
    EXPECT_FALSE(map->isScheduled(LoadScene::kUpdateTimeKey));
    // Long enough for several ticks of one second, had the clock been running.
    step(3);
    EXPECT_FLOAT_EQ(profile()->getHeartTimer(), 2950);
    EXPECT_EQ(profile()->getHeartCount(), 25);
    map->removeFromParent();

    // 24 hearts with 1 s to go before the 25th: the tick gives it and the counter shows it.
    profile()->setHeartCount(24);
    // The timer counts upwards and a heart is due at 3000, so 2999 leaves a single tick to go.
    profile()->setHeartTimer(2999);
    profile()->saveData();
    ASSERT_NE(openMap(), nullptr);
    EXPECT_TRUE(map->isScheduled(LoadScene::kUpdateTimeKey));
    step(2.1f);
    // The step has room for a second tick after the one that gives the heart; the count must stop
    // at 25 all the same.
    EXPECT_EQ(profile()->getHeartCount(), 25);
    EXPECT_EQ(PlayNodes::getText(ze::ui::Helper::findByName(map, "heart_label")), "25");
}

TEST_F(MapSceneTest, DecorationsBobOnceTheMapIsShown)
{
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    ze::Node* bg = ze::ui::Helper::findByName(map->getScrollView(), "bg");
    ASSERT_NE(bg, nullptr);
    std::vector<ze::Node*> decorations;
    std::vector<float> rest, highest;
    for (int i = 0; i < MapScene::kDecorations; ++i) {
        decorations.push_back(bg->getChildByName("s" + std::to_string(i)));
        ASSERT_NE(decorations.back(), nullptr) << i;
        rest.push_back(decorations.back()->getPosition().y);
    }
    // Starting the highest points at the rest heights means that a decoration which never moves
    // shows a lift of 0 and fails the lower bound below.
    highest = rest;
    for (int f = 0; f < 120; ++f) {
        step(1.0f / 60);
        for (size_t i = 0; i < decorations.size(); ++i) {
            highest[i] = std::max(highest[i], decorations[i]->getPosition().y);
            // The rest height is the bottom of the movement, with 0.01 left for rounding.
            ASSERT_GE(decorations[i]->getPosition().y, rest[i] - 0.01f) << i;
        }
    }
    // Up by 2 to 8 units, each way in 1.2 to 1.8 s: within two seconds each has been at its top.
    float least = 8, most = 2;
    // least and most start at the opposite ends of the range, so the first lift measured replaces
    // both. Lifts of 3 and 6.5 end as least 3 and most 6.5, a spread of 3.5.
    for (size_t i = 0; i < decorations.size(); ++i) {
        EXPECT_GE(highest[i] - rest[i], 2 - 0.01f) << i;
        EXPECT_LT(highest[i] - rest[i], 8) << i;
        least = std::min(least, highest[i] - rest[i]);
        most = std::max(most, highest[i] - rest[i]);
    }
    // Each draws its own height.
    EXPECT_GT(most - least, 1);
}

TEST_F(MapSceneTest, MenuButtonsShrinkWhilePressedAndOpenTheirDialogsOnce)
{
    struct Case {
        const char* button;
        int kind;
        int tag;
    } cases[] = {{"mall", LAYER_MALL, MapScene::kMallTag},       {"add_gold", LAYER_MALL, MapScene::kMallTag},
                 {"add_heart", LAYER_MALL, MapScene::kMallTag},  {"setup", LAYER_SETUP, MapScene::kSetupTag},
                 {"bag", LAYER_BACKPACK, MapScene::kBackpackTag}};
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    // The touch is sent in two halves, since the pressed size can only be seen between Began and
    // Ended. Both halves need the same id to count as one touch.
    ze::EventDispatcher* events = ze::Director::getInstance()->getEventDispatcher();
    int id = 500;
    for (const Case& c : cases) {
        ze::Node* button = ze::ui::Helper::findByName(map, c.button);
        ASSERT_NE(button, nullptr) << c.button;
        const int before = asked(c.kind);
        // This is the world position of the button's anchor point, taken before the press. Scaling
        // works around the anchor, so the point stays on the button while it shrinks.
        const ze::Vec2 at = button->convertToWorldSpaceAR(ze::Vec2());
        events->handleTouch(ze::TouchPhase::Began, ++id, at);
        step(1.0f / 60);
        EXPECT_FLOAT_EQ(button->getScale(), 0.9f) << c.button;
        events->handleTouch(ze::TouchPhase::Ended, id, at);
        step(1.0f / 60);
        EXPECT_FLOAT_EQ(button->getScale(), 1) << c.button;
        EXPECT_EQ(asked(c.kind), before + 1) << c.button;
        ASSERT_NE(dialog(c.tag), nullptr) << c.button;
        EXPECT_EQ(dialog(c.tag)->getName(), "dialog" + std::to_string(c.kind));
        // While it is open the same button opens no second one.
        tapScreen(at);
        EXPECT_EQ(asked(c.kind), before + 1) << c.button;
        // Three of the buttons share the mall's tag. A mall left open would be found by the next
        // case's dialog check and would keep its button from opening one.
        dialog(c.tag)->removeFromParent();
    }
}

TEST_F(MapSceneTest, TheBackButtonChangesToTheTitle)
{
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    tapNode(ze::ui::Helper::findByName(map, "ret"));
    step(0.5f);
    EXPECT_NE(scene->getChildByTag(ScreenTag::Title), nullptr);
    EXPECT_EQ(scene->getChildByTag(ScreenTag::Map), nullptr);
    // The map has left the scene, so the fixture's pointer to it must not be used any more.
    map = nullptr;
}

// --- coming back from a play ----------------------------------------------------------------

struct Return {
    const char* name;
    // 1 asks the map to move on to the next level, 0 to stay.
    int nextLevel;
    // 0 opens no gates, 1 opens them at once for the level just played, and 2 opens them for the
    // next level when the marker gets there.
    int openGateGoal;
    int unlocked;  // before
    int played;
    // The saved level and the session's level can part: a replay after a win saves the next level
    // as current while the session stays on the one being replayed.
    int expectedProfileLevel;
    int expectedSessionLevel;
    int expectedUnlocked;
    bool gatesAtOnce;
    bool gatesOnArrival;
    int markerLevel;  // where the marker ends up
};

class MapReturn : public MapFixture, public ::testing::WithParamInterface<Return> {};

TEST_P(MapReturn, DoesWhatTheResultScreenAsked)
{
    const Return r = GetParam();
    setPlayer(r.unlocked, r.played);
    // The play that just ended: its level armed, some progress made.
    session().curLevel = r.played;
    ReadLevels::getInstance()->init(r.played);
    session().curLevelData = ReadLevels::getInstance()->levelRecord(r.played);
    session().goalSum = 1;
    session().goalValue[0][0] = 3;
    session().goalValue[0][1] = 10;
    session().goalValue[0][2] = 10;
    session().curScore = 4321;
    session().nextLevel = r.nextLevel;
    session().openGateGoal = r.openGateGoal;
    const int recordBefore = session().curLevelData.id;

    ASSERT_NE(openMap(), nullptr);
    // Checked before any time passes, which tells gates opened at once from gates that wait for
    // the marker. The second count, after 1.3 s, outlasts the 1.2 s journey and also shows that
    // they were not asked for twice.
    EXPECT_EQ(asked(LAYER_GATES), r.gatesAtOnce ? 1 : 0);
    step(1.3f);
    EXPECT_EQ(asked(LAYER_GATES), r.gatesAtOnce || r.gatesOnArrival ? 1 : 0);
    EXPECT_EQ(dialog(MapScene::kGatesTag) != nullptr, r.gatesAtOnce || r.gatesOnArrival);

    // Both requests are used up by this opening; left set, they would be carried out again the
    // next time the map opens.
    EXPECT_EQ(session().nextLevel, 0);
    EXPECT_EQ(session().openGateGoal, 0);
    EXPECT_EQ(session().curLevel, r.expectedSessionLevel);
    EXPECT_EQ(session().historyLevel, r.expectedUnlocked);
    reloadProfile();  // what was saved
    EXPECT_EQ(profile()->getCurLevel(), r.expectedProfileLevel);
    EXPECT_EQ(profile()->getHistoryLevel(), r.expectedUnlocked);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(map->getLevelButton(i)->isEnabled(), i < r.expectedUnlocked) << i;
    EXPECT_EQ(PlayNodes::getText(map->getLevelButton(r.expectedUnlocked - 1)->getChildByName("label")),
              std::to_string(r.expectedUnlocked));
    // The newest level's label was at 76 while it was locked, so unlocking has to bring it to full
    // opacity as well as enable the button.
    EXPECT_EQ(map->getLevelButton(r.expectedUnlocked - 1)->getChildByName("label")->getOpacity(), 255);

    const ze::Vec2 rest = markerRest(map, r.markerLevel - 1);
    EXPECT_NEAR(map->getMarker()->getPosition().x, rest.x, 0.01f);
    EXPECT_FALSE(map->isMarkerTravelling());
    if (r.gatesAtOnce || r.gatesOnArrival) {
        // The gates open for a fresh play of the level the session holds.
        EXPECT_EQ(session().curScore, 0);
        EXPECT_EQ(session().goalValue[0][2], 0);
        // A level reached by moving on gets its own record armed, while a replay keeps the one
        // from the play before. Level and record id can be compared directly because the cases
        // that open on arrival stay below level 161.
        EXPECT_EQ(session().curLevelData.id, r.gatesOnArrival ? r.expectedSessionLevel : recordBefore);
    }
    // Every unlocked gap has its path, the newest one included once it has grown.
    size_t expectedDots = 0;
    // n unlocked levels have n - 1 gaps: 6 unlocked gives i from 0 to 4. Only the number of dots
    // is compared, so the slightly different spacing of a grown path doesn't matter.
    for (int i = 0; i + 1 < r.expectedUnlocked; ++i)
        expectedDots += MapPaths::dotCentres(map->getLevelButton(i)->getPosition(), map->getLevelButton(i + 1)->getPosition(), false).size();
    EXPECT_EQ(dots().size(), expectedDots);
}

// Level 200 has no next level, so its requests to move on leave level and unlocks as they are, and
// gates meant for the next level don't open at all; a replay still opens them.
// AdvanceWithinUnlocked goes from 12 to 13 of 30 and so unlocks nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, MapReturn,
    ::testing::Values(
        // name, next, open, unlocked, played, profile level, session level, unlocked after, gates now, on arrival, marker
        Return{"AdvanceAndUnlock", 1, 0, 5, 5, 6, 6, 6, false, false, 6},
        Return{"AdvanceAndOpenGates", 1, 2, 5, 5, 6, 6, 6, false, true, 6},
        Return{"AdvanceWithinUnlocked", 1, 0, 30, 12, 13, 13, 30, false, false, 13},
        Return{"UnlockAndReplay", 1, 1, 5, 5, 6, 5, 6, true, false, 5},
        Return{"RetryAfterFailure", 0, 1, 5, 5, 5, 5, 5, true, false, 5},
        Return{"NothingAsked", 0, 0, 5, 5, 5, 5, 5, false, false, 5},
        Return{"LastLevelStays", 1, 2, 200, 200, 200, 200, 200, false, false, 200},
        Return{"LastLevelAdvanceStays", 1, 0, 200, 200, 200, 200, 200, false, false, 200},
        Return{"LastLevelReplay", 1, 1, 200, 200, 200, 200, 200, true, false, 200}),
    [](const ::testing::TestParamInfo<Return>& info) { return std::string(info.param.name); });

TEST_F(MapSceneTest, ReplayAfterAWinOpensTheGatesAtOnceForTheSameLevel)
{
    setPlayer(5, 5);
    session().curLevel = 5;
    ReadLevels::getInstance()->init(5);
    session().curLevelData = ReadLevels::getInstance()->levelRecord(5);
    session().nextLevel = 1;
    session().openGateGoal = 1;
    ASSERT_NE(openMap(), nullptr);
    // No step comes before this check: the gates are asked for while the map opens, without
    // waiting for a marker to travel.
    EXPECT_EQ(asked(LAYER_GATES), 1);
    EXPECT_EQ(session().curLevel, 5);
    EXPECT_EQ(profile()->getCurLevel(), 6);
    EXPECT_EQ(session().curLevelData.id, 5);
    EXPECT_TRUE(logged("__curLevel = 6"));
}

TEST_F(MapSceneTest, MovingOnTheMarkerFadesInAndTravelsForOnePointTwoSeconds)
{
    setPlayer(5, 5);
    session().nextLevel = 1;
    ASSERT_NE(openMap(), nullptr);
    ze::Node* marker = map->getMarker();
    EXPECT_TRUE(map->isMarkerTravelling());
    EXPECT_LT(marker->getOpacity(), 40);
    // Half of the journey: the fade is over by now, but the marker is still under way.
    step(0.6f);
    EXPECT_TRUE(map->isMarkerTravelling());
    EXPECT_EQ(marker->getOpacity(), 255);
    // 0.6 + 0.65 = 1.25 s, just past the end of the 1.2 s journey.
    step(0.65f);
    EXPECT_FALSE(map->isMarkerTravelling());
    EXPECT_NEAR(marker->getPosition().x, markerRest(map, 5).x, 0.01f);
    // The highlight waits for the marker, then shows on the new level.
    ze::Node* highlight = ze::ui::Helper::findByName(map->getLevelButton(5), "gate_armature");
    ASSERT_NE(highlight, nullptr);
    EXPECT_TRUE(highlight->isVisible());
    EXPECT_TRUE(logged("__curLevel = 6"));
}

TEST_F(MapSceneTest, APickWhileMovingOnOpensTheGatesOnceForThePickedLevel)
{
    setPlayer(10, 5);
    session().nextLevel = 1;
    session().openGateGoal = 2;
    ASSERT_NE(openMap(), nullptr);
    step(0.3f);
    ASSERT_TRUE(map->isMarkerTravelling());
    // Index 2 is level 3, tapped 0.3 s into the journey to level 6, whose gates are still waiting
    // for the marker.
    tapNode(map->getLevelButton(2));
    // Runs well past the time at which the first journey would have ended, so gates still pending
    // for level 6 would show up as a second request.
    step(1.5f);
    EXPECT_EQ(asked(LAYER_GATES), 1);
    EXPECT_EQ(session().curLevel, 3);
    EXPECT_EQ(session().curLevelData.id, 3);
    EXPECT_EQ(session().openGateGoal, 0);
    EXPECT_NEAR(map->getMarker()->getPosition().x, markerRest(map, 2).x, 0.01f);
}

TEST_F(MapSceneTest, GiftBagIsNotRolledWhileTheGatesAreStillToOpen)
{
    // With offers switched off every bag is rolled and none wins.
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_EQ(session().giftBagType, 2);
    map->removeFromParent();

    // Moving on to open the gates of the next level: the gates come when the marker arrives.
    session().giftBagType = -1;
    session().nextLevel = 1;
    session().openGateGoal = 2;
    ASSERT_NE(openMap(), nullptr);
    // The -1 set above is untouched, so no bag was rolled; a roll would have left 2, as in the
    // first half.
    EXPECT_EQ(session().giftBagType, -1);
}

}  // namespace

// The result screen has saved the unlock already; coming back to move on, the map opens with the
// new level still locked and unlocks it as the marker moves on, once.
TEST_F(MapSceneTest, MovingOnAfterTheResultSavedTheUnlockStillShowsItHappen)
{
    setPlayer(6, 5);
    session().newlyUnlocked = 6;
    session().nextLevel = 1;
    ASSERT_NE(openMap(), nullptr);
    step(1.3f);
    EXPECT_EQ(session().newlyUnlocked, 0) << "shown once";
    EXPECT_TRUE(map->getLevelButton(5)->isEnabled()) << "unlocked as the marker moves on";
    // Still 6 and not 7: showing an unlock that was already saved must not count it a second time.
    EXPECT_EQ(session().historyLevel, 6);
    EXPECT_EQ(profile()->getHistoryLevel(), 6);
    EXPECT_TRUE(logged("__curLevel = 6"));
}
