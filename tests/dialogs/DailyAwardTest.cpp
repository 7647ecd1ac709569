/*
 * Drives two dialogs that show props in a grid of slots, the daily award over the title screen and
 * the backpack over the map, by touching their buttons. Each test sets the profile first and opens
 * the dialog afterwards, because the slots are filled from the profile's counters. It then
 * compares the pictures, tags and labels slot by slot and leaves through a button. The award tests
 * reload the profile before checking the payment, so a change held just in memory would fail them.
 */
#include "RewardFixture.h"
#include "Dialogs/RewardSlots.h"
#include "Dialogs/UI_BackpackLayer.h"
#include "Dialogs/UI_DailyawardLayer.h"
#include "Scene/MapScene.h"
#include "engine/base/RefPtr.h"

namespace {

class SlotsTest : public RewardFixture {
protected:
    // Reuses a title screen that is already up, so one test can open the dialog several times.
    // Null means that the title or the dialog did not appear.
    UI_DailyawardLayer* openAward()
    {
        if (!title && !openTitle())
            return nullptr;
        title->addDailyAward();
        step(1);
        return award();
    }
    // Looks the dialog up by tag on each call instead of keeping a pointer, so a null result shows
    // that it has closed.
    UI_DailyawardLayer* award() const
    {
        return title ? dynamic_cast<UI_DailyawardLayer*>(title->getChildByTag(StartScene::kDailyAward.tag)) : nullptr;
    }
    static ze::Node* slot(ze::Node* dialog, int index)
    {
        // A flat index becomes row and column: the quotient by kColumns is the row, the remainder
        // the column.
        return RewardSlots::slot(find(dialog, "listview"), index / RewardSlots::kColumns, index % RewardSlots::kColumns);
    }
    // The days showing a picture named name.
    static std::vector<int> daysWith(ze::Node* dialog, const char* name)
    {
        std::vector<int> days;
        for (int day = 0; day < UI_DailyawardLayer::kDays; ++day)
            if (slot(dialog, day)->getChildByName(name))
                days.push_back(day);
        return days;
    }
    // Half open: range(0, 5) gives the days 0 to 4, and equal bounds give none.
    static std::vector<int> range(int from, int to)
    {
        std::vector<int> days;
        for (int day = from; day < to; ++day)
            days.push_back(day);
        return days;
    }
    int prop(int id) { return profile()->allProps[id]; }
};

}  // namespace

// The nine days in their slots, each with its prop's picture and count, stamped by the counter:
// before it collected, at it today (framed); a counter above 8 pays its day modulo 9, shows every
// day collected and none today, and the claim brings it back into 0..8.
TEST_F(SlotsTest, TheCounterStampsTheDaysAndSurePaysItsDayOnce)
{
    struct Case {
        int counter, prop, count, next;
        std::vector<int> collected, today;
    };
    // Counter 8 is the last day, so its claim wraps to 0. Counter 11 pays day 11 % 9 = 2 and moves
    // on to 3, with all nine days stamped and no day framed.
    const Case cases[] = {
        {0, 1, 1, 1, {}, {0}},
        {5, 3, 2, 6, range(0, 5), {5}},
        {8, 4, 1, 0, range(0, 8), {8}},
        {11, 2, 1, 3, range(0, 9), {}},
    };
    setReturningPlayer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counter);
        // Props paid by the case before would spoil the counts below, so each case starts with
        // none and saves that state for the later reload.
        profile()->allProps.clear();
        profile()->setContinuesDays(c.counter);
        profile()->saveData();
        UI_DailyawardLayer* shown = openAward();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(daysWith(shown, "collected"), c.collected);
        EXPECT_EQ(daysWith(shown, "today"), c.today);
        EXPECT_EQ(daysWith(shown, "frame"), c.today);
        for (int day = 0; day < UI_DailyawardLayer::kDays; ++day) {
            const UI_DailyawardLayer::Prize prize = UI_DailyawardLayer::dayPrize(day);
            ASSERT_NE(slot(shown, day)->getChildByName("prize"), nullptr);
            EXPECT_EQ(slot(shown, day)->getChildByName("prize")->getTag(), prize.prop);
            EXPECT_EQ(text(slot(shown, day), "count"), "X" + std::to_string(prize.count));
        }
        EXPECT_EQ(slot(shown, 9)->getChildByName("prize"), nullptr) << "the tenth slot stays empty";
        ze::Node* sure = find(shown, "sure");
        // The point is worked out before the first tap, as that tap may close the dialog and take
        // the button with it. The second tap lands on the same spot and must not pay again.
        const ze::Vec2 at = sure->convertToWorldSpace(ze::Vec2(sure->getContentSize().width / 2, sure->getContentSize().height / 2));
        tapScreen(at);
        tapScreen(at);
        EXPECT_EQ(award(), nullptr);
        reloadProfile();
        // Checks the whole range of props, so a payment to a wrong prop fails as well as a missing
        // or doubled one.
        for (int id = 0; id < AllUserData::kPropCount; ++id)
            EXPECT_EQ(prop(id), id == c.prop ? c.count : 0) << "prop " << id;
        EXPECT_EQ(profile()->getContinuesDays(), c.next);
    }
}

TEST_F(SlotsTest, ExitPaysNothingAndTheNextOpeningOffersTheSameDay)
{
    setReturningPlayer();
    profile()->setContinuesDays(3);
    profile()->saveData();
    UI_DailyawardLayer* shown = openAward();
    ASSERT_NE(shown, nullptr);
    tap(shown, "exit");
    EXPECT_EQ(award(), nullptr);
    reloadProfile();
    EXPECT_EQ(profile()->getContinuesDays(), 3);
    EXPECT_EQ(prop(3), 0);
    // The title is still up, so this opens a second dialog on it, which must read the unchanged
    // counter 3.
    shown = openAward();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(daysWith(shown, "today"), std::vector<int>{3});
}

// The backpack walks the props in order, one slot each for the props held; none held leaves
// every slot as the layout has it, a negative count is not shown.
TEST_F(SlotsTest, TheBackpackFillsSlotsFromThePropCounters)
{
    struct Case {
        std::map<int, int> props;
        std::vector<std::pair<int, int>> shown;  // per slot: prop, count
    };
    // In the last case props 1 and 2 have counts of -3 and 0 and take no slot, so props 4 and 5
    // move up to slots 0 and 1 without a gap.
    const Case cases[] = {
        {{}, {}},
        {{{0, 2}, {3, 1}, {8, 12}}, {{0, 2}, {3, 1}, {8, 12}}},
        {{{1, -3}, {2, 0}, {4, 5}, {5, 1}}, {{4, 5}, {5, 1}}},
    };
    setPlayer(5, 5);
    ASSERT_NE(openMap(), nullptr);
    for (const Case& c : cases) {
        profile()->allProps = c.props;
        // The reference keeps the bag alive after its exit removes it from the map, so its parent
        // can still be asked for at the end.
        ze::RefPtr<UI_BackpackLayer> bag(UI_BackpackLayer::create(0));
        ASSERT_NE(bag.get(), nullptr);
        map->addChild(bag.get());
        step(1);
        for (int index = 0; index < RewardSlots::kRows * RewardSlots::kColumns; ++index) {
            ze::Node* picture = slot(bag.get(), index)->getChildByName("prize");
            if (index >= static_cast<int>(c.shown.size())) {
                EXPECT_EQ(picture, nullptr) << "slot " << index;
                EXPECT_EQ(slot(bag.get(), index)->getChildByName("count"), nullptr) << "slot " << index;
                continue;
            }
            ASSERT_NE(picture, nullptr) << "slot " << index;
            EXPECT_EQ(picture->getTag(), c.shown[index].first);
            // Pictures of props 0 to 4 keep their full size and later ones shrink: prop 4 stands
            // at 1, prop 8 at 0.71.
            EXPECT_FLOAT_EQ(picture->getScale(), c.shown[index].first < 5 ? 1.0f : 0.71f);
            EXPECT_EQ(text(slot(bag.get(), index), "count"), "X" + std::to_string(c.shown[index].second));
        }
        tap(bag.get(), "exit");
        step(1);
        EXPECT_EQ(bag->getParent(), nullptr);
    }
}
