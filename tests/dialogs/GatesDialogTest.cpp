/*
 * Tests the dialog that stands between picking a level on the map and playing it. Most tests go
 * through openWithCost, which prepares the player, arms level 5, sets the heart cost and lets the
 * map open the dialog; the goal and guide tests create the dialog directly. Touches then start or
 * leave it, and the outcome is read from the profile, the session's heart timer, the log and the
 * loader that a start brings up. Times matter: the loader appears only after the heart's flight,
 * so the steps are chosen to fall before or after its end.
 */
#include "DialogFixture.h"

#include "Data/LevelArming.h"
#include "Data/Session.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/MapScene.h"
#include "engine/ui/Widget.h"

namespace {

class GatesDialogTest : public DialogFixture {
protected:
    // The gates dialog of level over a map, for a player with hearts and the given cost.
    UI_GatesLayer* openWithCost(int hearts, int cost, int unlocked = 5)
    {
        setPlayer(unlocked, 5, hearts);
        if (!openMap())
            return nullptr;
        session().curLevel = 5;
        LevelArming::arm();
        // The cost goes in after arming, so arming cannot replace it, and before addGates, so the
        // dialog opens with it.
        session().curLevelData.energyConsumption = cost;
        map->addGates();
        step(0.2f);
        return dynamic_cast<UI_GatesLayer*>(map->getChildByTag(UI_GatesLayer::kTag));
    }

    ze::Node* slot(ze::Node* gates, int i) { return find(find(gates, "props_listview"), "props" + std::to_string(i)); }
};

}  // namespace

// One start attempt: the player's hearts, the level's cost and what should follow. The name
// becomes part of the test's name, so it may hold letters, digits and underscores only. timerAfter
// is compared only when the play starts.
struct HeartCase {
    const char* name;
    int hearts;
    int cost;
    bool starts;
    int heartsAfter;
    float timerAfter;
};

class GatesHearts : public GatesDialogTest, public ::testing::WithParamInterface<HeartCase> {};

TEST_P(GatesHearts, TheStartTakesTheCostOrOpensTheMall)
{
    const HeartCase c = GetParam();
    UI_GatesLayer* gates = openWithCost(c.hearts, c.cost);
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(text(gates, "heart_label"), std::to_string(c.cost));
    tap(gates, "sure");
    frame();
    EXPECT_EQ(gates->isBusy(), c.starts);
    EXPECT_EQ(profile()->getHeartCount(), c.heartsAfter);
    EXPECT_GE(profile()->getHeartCount(), 0);
    EXPECT_EQ(logged("dialog of kind 0"), !c.starts) << "the mall is asked for when hearts are short";
    if (!c.starts) {
        // The cost pulses so the player sees why nothing started.
        for (const char* name : {"jianhao", "heart_label"})
            EXPECT_NE(find(gates, name)->getActionByTag(UI_GatesLayer::kPulseTag), nullptr) << name;
        // Two seconds are longer than the heart's flight, so a start wrongly under way would show
        // its loader by now. The label must also be back at its resting scale of 0.69 once the
        // pulse is over.
        step(2);
        EXPECT_EQ(loader(), nullptr);
        EXPECT_NEAR(find(gates, "heart_label")->getScaleX(), 0.69f, 1e-4);
        return;
    }
    // The timer keeps step with the hearts at 120 for each one left: 23 hearts give 2760, 4 give
    // 480 and none gives 0.
    EXPECT_FLOAT_EQ(session().heartTimer, c.timerAfter);
    reloadProfile();
    EXPECT_EQ(profile()->getHeartCount(), c.heartsAfter) << "saved at once";
    EXPECT_FLOAT_EQ(profile()->getHeartTimer(), c.timerAfter);
    // The heart flies for 1.5 s; then the play is asked for.
    step(1.4f);
    EXPECT_EQ(loader(), nullptr);
    step(0.2f);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), MAIN_TO_GAME);
}

// The cases sit on the edges: a cost equal to the stock starts and leaves 0, one heart too few
// changes nothing, and a free level starts even with no hearts. A cost of -2 must leave 4 hearts
// at 4 and not raise them to 6.
INSTANTIATE_TEST_SUITE_P(Cases, GatesHearts,
                         ::testing::Values(HeartCase{"ExactlyEnough", 3, 3, true, 0, 0},
                                           HeartCase{"OneShort", 2, 3, false, 2, 0},
                                           HeartCase{"FullStock", 25, 2, true, 23, 2760},
                                           HeartCase{"NoHeartsFreeLevel", 0, 0, true, 0, 0},
                                           HeartCase{"NegativeCostPaysNothing", 4, -2, true, 4, 480}),
                         [](const ::testing::TestParamInfo<HeartCase>& info) { return std::string(info.param.name); });

TEST_F(GatesDialogTest, ASecondTapDuringTheHeartFlightTakesTheCostOnce)
{
    UI_GatesLayer* gates = openWithCost(10, 3);
    ASSERT_NE(gates, nullptr);
    tap(gates, "sure");
    EXPECT_EQ(profile()->getHeartCount(), 7);
    EXPECT_FLOAT_EQ(session().heartTimer, 840);
    // The repeated taps come about 0.4 and 0.8 seconds into the 1.5 second flight. A second
    // payment would leave 4 hearts instead of 7.
    step(0.4f);
    tap(gates, "sure");
    step(0.4f);
    tap(gates, "sure");
    EXPECT_EQ(profile()->getHeartCount(), 7);
    // The exit does nothing while the play is on its way.
    tap(gates, "exit");
    // A lifted dialog is gone after 0.3 seconds, so finding it still on the map shows that the
    // exit was ignored.
    step(0.3f);
    EXPECT_EQ(map->getChildByTag(UI_GatesLayer::kTag), gates);
    step(0.4f);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), MAIN_TO_GAME);
    // Running the change to its end also checks that the play's own start takes no further hearts.
    finishChange();
    EXPECT_NE(play, nullptr);
    EXPECT_EQ(profile()->getHeartCount(), 7);
}

TEST_F(GatesDialogTest, TheExitLiftsTheDialogAway)
{
    UI_GatesLayer* gates = openWithCost(25, 1);
    ASSERT_NE(gates, nullptr);
    tap(gates, "exit");
    // The second tap meets a dialog that is already leaving and must do no harm.
    tap(gates, "exit");
    step(0.3f);
    EXPECT_EQ(map->getChildByTag(UI_GatesLayer::kTag), nullptr);
    EXPECT_EQ(profile()->getHeartCount(), 25);
    EXPECT_EQ(loader(), nullptr);
}

TEST_F(GatesDialogTest, SlotsTwoAndThreeUnlockWithTheLevels)
{
    for (int unlocked : {1, 2, 3}) {
        SCOPED_TRACE(unlocked);
        UI_GatesLayer* gates = openWithCost(25, 1, unlocked);
        ASSERT_NE(gates, nullptr);
        for (int i = 0; i < UI_GatesLayer::kSlots; ++i) {
            // Slots 0 and 1 are open from the start, while slot i above them needs level i
            // unlocked: with 1 both are locked, with 2 only slot 3, with 3 neither.
            const bool locked = i >= 2 && unlocked < i;
            auto* button = dynamic_cast<ze::ui::Widget*>(find(slot(gates, i), "button"));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isEnabled(), !locked) << "slot " << i;
            int locks = 0;
            // The lock picture is recognised by its place in the slot, and each child standing
            // there adds one, so a doubled lock would fail too.
            for (ze::Node* child : slot(gates, i)->getChildren())
                locks += child->getPosition().distance(ze::Vec2(82.81f, 55.24f)) < 0.01f;
            EXPECT_EQ(locks, locked ? 1 : 0) << "slot " << i;
            const bool badge = find(slot(gates, i), "frame0")->isVisible() || find(slot(gates, i), "frame1")->isVisible();
            EXPECT_EQ(badge, !locked) << "a locked slot shows no stock and sells nothing; slot " << i;
        }
        // A locked slot's button takes no touch: no buy dialog is asked for.
        const int buysBefore = countLogged("------initbutton-------------");
        tap(slot(gates, 3), "button");
        frame();
        EXPECT_EQ(countLogged("------initbutton-------------3"), unlocked >= 3 ? 1 : 0);
        EXPECT_EQ(countLogged("------initbutton-------------") - buysBefore, unlocked >= 3 ? 1 : 0);
        // The next pass opens a map of its own, so this one is removed and the pointer cleared to
        // keep it from dangling.
        map->removeFromParent();
        map = nullptr;
    }
}

TEST_F(GatesDialogTest, TheGoalListSitsByTheNumberOfGoals)
{
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    const float expected[] = {190, 147, 109, 58};
    for (int goals = 1; goals <= 4; ++goals) {
        SCOPED_TRACE(goals);
        session().goalSum = goals;
        // All four goals are filled in whatever the number in use, so an unused entry must be
        // hidden because of goalSum and not for want of data. Target less progress is 10 each
        // time: for goal 2, 12 - 2.
        for (int i = 0; i < 4; ++i) {
            session().goalValue[i][0] = i + 1;
            session().goalValue[i][1] = 10 + i;
            session().goalValue[i][2] = i;
        }
        UI_GatesLayer* gates = UI_GatesLayer::create(0);
        ASSERT_NE(gates, nullptr);
        ze::Node* list = find(gates, "goal_listview");
        EXPECT_FLOAT_EQ(list->getPositionX(), expected[goals - 1]);
        EXPECT_FLOAT_EQ(UI_GatesLayer::goalListX(goals), expected[goals - 1]);
        for (int i = 0; i < 4; ++i) {
            ze::Node* item = find(list, "fruit" + std::to_string(i));
            EXPECT_EQ(item->getOpacity(), i < goals ? 255 : 0) << i;
            EXPECT_EQ(find(item, "label0") != nullptr, i < goals) << i;
            if (i < goals) {
                EXPECT_EQ(text(item, "label0"), "10") << "target less progress";
            }
        }
    }
}

TEST_F(GatesDialogTest, StockBadgesShowWhatThePlayerHolds)
{
    setPlayer(5, 5);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        profile()->allProps[key] = 0;
    profile()->allProps[1] = 2;
    profile()->allProps[4] = 3;
    UI_GatesLayer* gates = openWithCost(25, 1);
    ASSERT_NE(gates, nullptr);
    for (int i = 0; i < UI_GatesLayer::kSlots; ++i) {
        // The stock is read through slotProp, because the prop in slot 3 may be either 3 or 4:
        // with 3 it has none in stock, with 4 it has three.
        const int stock = profile()->allProps[gates->slotProp(i)];
        EXPECT_EQ(find(slot(gates, i), "frame0")->isVisible(), stock > 0) << i;
        EXPECT_EQ(find(slot(gates, i), "frame1")->isVisible(), stock <= 0) << i;
        if (stock > 0) {
            EXPECT_EQ(text(find(slot(gates, i), "frame0"), "label"), std::to_string(stock));
        }
    }
    EXPECT_TRUE(gates->slotProp(3) == 3 || gates->slotProp(3) == 4);
    // A purchase elsewhere: the dialog redraws the slot.
    profile()->allProps[0] = 5;
    // Prop 0 goes from none to 5, so slot 0 must swap its empty badge for the one with the count.
    gates->updatePanel();
    EXPECT_TRUE(find(slot(gates, 0), "frame0")->isVisible());
    EXPECT_FALSE(find(slot(gates, 0), "frame1")->isVisible());
    EXPECT_EQ(text(find(slot(gates, 0), "frame0"), "label"), "5");
}

TEST_F(GatesDialogTest, TheFirstVisitGuideShowsOnceAndIsRemembered)
{
    setPlayer(5, 5);
    profile()->setIsFirstPlayer_map(false);
    profile()->saveData();
    ASSERT_NE(openMap(), nullptr);
    session().curLevel = 5;
    LevelArming::arm();
    // Creating the dialog is enough to mark the guide as seen, with no touch needed. The reload
    // drops what is only in memory, so the flag read afterwards must have been saved.
    UI_GatesLayer* first = UI_GatesLayer::create(0);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(find(first, "Panel_bg_k0")->isVisible());
    EXPECT_NE(find(first, "hand"), nullptr);
    reloadProfile();
    EXPECT_TRUE(profile()->getIsFirstPlayer_map());
    UI_GatesLayer* second = UI_GatesLayer::create(0);
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(find(second, "Panel_bg_k0")->isVisible());
    EXPECT_EQ(find(second, "hand"), nullptr);
}
