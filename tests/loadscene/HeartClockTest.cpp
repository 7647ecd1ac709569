/*
 * Drives LoadScene's heart and wheel clocks by hand and checks what they leave in the session, the
 * profile and the store on disk. UpdateTime takes elapsed seconds, moves the session timers,
 * copies them to the profile, stamps the calendar time and saves. creditOnOpening goes the other
 * way: it loads the profile's timer into the session and adds the time since the last stamp.
 * Hearts follow from the timer at 120 seconds each, so a full clock is 3000 seconds or 25 hearts.
 * setNow freezes the calendar, so a test's time moves only by the seconds it passes in.
 */
#include "LoadSceneFixture.h"

#include "engine/base/Scheduler.h"

using HeartClockTest = LoadSceneTest;

TEST_F(HeartClockTest, ATickThatFillsTheClockStopsItAtTwentyFiveHearts)
{
    setNow("2016-03-10T12:00:00");
    user()->setHeartCount(24);
    // One hundred seconds short of full: 2900 + 100 = 3000, and 3000 / 120 = 25 hearts.
    session().heartTimer = 2900;

    LoadScene::UpdateTime(100);
    EXPECT_EQ(session().heartTimer, 3000.0f);
    EXPECT_EQ(user()->getHeartCount(), 25);

    // From now on every tick stores the overrun and then sets the clock back to full.
    for (float dt : {1.0f, 5.0f}) {
        LoadScene::UpdateTime(dt);
        // The profile and the session differ on purpose here: the profile gets the sum before the
        // clamp, 3001 and then 3005, while the session is already back at 3000. The second pass
        // starts from 3000 again, so overruns don't add up.
        EXPECT_EQ(user()->getHeartTimer(), 3000.0f + dt);
        EXPECT_EQ(session().heartTimer, 3000.0f);
        EXPECT_EQ(user()->getHeartCount(), 25);
    }
}

TEST_F(HeartClockTest, TicksRefillOneHeartPerTwoMinutesAndLeaveBoughtHeartsAlone)
{
    struct Case {
        const char* name;
        int hearts;
        float timer;
        float dt;
        int heartsAfter;
        float timerAfter;
    };
    // The count is worked out from the timer, not added to: 479 / 120 gives 3 and 480 / 120 gives
    // 4, while a timer of -50 restarts at 0 and drops three hearts to none. A count above 25 is
    // kept and its timer goes to full. The damaged timer caps the hearts at 25 but is itself left
    // uncapped by that tick.
    const Case cases[] = {
        {"a second short of a heart", 3, 360, 119, 3, 479},
        {"a heart earned", 3, 360, 120, 4, 480},
        {"bought hearts above the clock", 30, 1000, 5, 30, 3000},
        {"negative timer restarts at zero", 3, -50, 5, 0, 5},
        {"a damaged timer gives no more than a full clock", 3, 1e9f, 1, 25, 1e9f + 1},
        {"time never runs backwards", 3, 360, -600, 3, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are set anew for each case, since the cases share one session and one
        // profile.
        user()->setHeartCount(c.hearts);
        session().heartTimer = c.timer;
        LoadScene::UpdateTime(c.dt);
        EXPECT_EQ(user()->getHeartCount(), c.heartsAfter);
        EXPECT_FLOAT_EQ(session().heartTimer, c.timerAfter);
    }
}

TEST_F(HeartClockTest, TheWheelClockFreesATurnAfterTenMinutesAndThenStops)
{
    setNow("2016-03-10T12:00:00");
    // False means that no turn is free yet; the tick that reaches 600 seconds turns it true.
    user()->setIsLimitWheel(false);
    session().wheelTimer = 589;
    LoadScene::UpdateTime(10);
    EXPECT_EQ(session().wheelTimer, 599.0f);
    EXPECT_FALSE(user()->getIsLimitWheel());

    // The tick that reaches ten minutes frees the turn; a long tick (the play's 5 s) stops there.
    LoadScene::UpdateTime(5);
    EXPECT_TRUE(user()->getIsLimitWheel());
    EXPECT_EQ(session().wheelTimer, 600.0f);
    EXPECT_EQ(user()->getWheelTimer(), 600.0f);

    LoadScene::UpdateTime(1);
    EXPECT_EQ(session().wheelTimer, 600.0f);
    EXPECT_EQ(user()->getWheelTimer(), 600.0f);
}

TEST_F(HeartClockTest, ATickStampsAndSavesTheProfile)
{
    setNow("2016-03-10T12:34:56");
    user()->setHeartCount(3);
    session().heartTimer = 360;
    LoadScene::UpdateTime(120);

    // Reading the store again from disk proves that the tick itself saved: values held only in
    // memory would be lost here. The hearts expected are (360 + 120) / 120 = 4.
    restart();
    ze::UserDefault* store = ze::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("sHeartCount"), 4);
    EXPECT_EQ(store->getFloatForKey("fHeartTimer"), 480.0f);
    EXPECT_EQ(store->getIntegerForKey("sLastYear"), 2016);
    EXPECT_EQ(store->getIntegerForKey("sLastMonth"), 3);
    EXPECT_EQ(store->getIntegerForKey("sLastDay"), 10);
    EXPECT_EQ(store->getIntegerForKey("sLastHou"), 12);
    EXPECT_EQ(store->getIntegerForKey("sLastMin"), 34);
    EXPECT_EQ(store->getIntegerForKey("sLastSec"), 56);
}

TEST_F(HeartClockTest, OpeningCreditsTheHeartsEarnedWhileClosed)
{
    struct Case {
        const char* name;
        int last[6];  // year, month, day, hour, minute, second of the last tick
        const char* now;
        int hearts;
        float timer;
        int heartsAfter;
        float timerAfter;
    };
    // On the same date the elapsed seconds join the timer: ten minutes give 360 + 600 = 960, or 8
    // hearts, and 44 minutes give 360 + 2640 = 3000, exactly full. A later date fills the clock
    // whatever the gap, so six minutes across a month or year boundary are enough. An earlier date
    // must be told from a later one by year and month too, as day 20 of February comes before day
    // 10 of March.
    const Case cases[] = {
        {"next calendar day", {2016, 3, 10, 20, 0, 0}, "2016-03-11T08:00:00", 3, 360, 25, 3000},
        {"ten minutes later the same day", {2016, 3, 10, 12, 0, 0}, "2016-03-10T12:10:00", 3, 360, 8, 960},
        {"a partial heart counts in the timer", {2016, 3, 10, 12, 0, 0}, "2016-03-10T12:03:30", 3, 360, 4, 570},
        {"month boundary", {2016, 1, 31, 23, 59, 0}, "2016-02-01T00:05:00", 3, 360, 25, 3000},
        {"year boundary", {2015, 12, 31, 23, 59, 0}, "2016-01-01T00:05:00", 3, 360, 25, 3000},
        {"long enough the same day", {2016, 3, 10, 8, 0, 0}, "2016-03-10T08:44:00", 3, 360, 25, 3000},
        {"bought hearts", {2016, 3, 10, 8, 0, 0}, "2016-03-11T08:00:00", 30, 1000, 30, 3000},
        {"negative hearts the same day", {2016, 3, 10, 8, 0, 0}, "2016-03-10T08:00:00", -2, 0, 0, 0},
        {"negative hearts the next day", {2016, 3, 10, 8, 0, 0}, "2016-03-11T08:00:00", -2, 0, 25, 3000},
        // A clock set back never gives hearts nor winds the timer back.
        {"clock back ten minutes", {2016, 3, 10, 12, 10, 0}, "2016-03-10T12:00:00", 3, 360, 3, 360},
        {"clock back to an earlier date with a later day of month", {2016, 3, 10, 12, 0, 0}, "2016-02-20T12:00:00", 3,
         360, 3, 360},
        {"clock back across new year", {2016, 1, 5, 12, 0, 0}, "2015-12-31T18:00:00", 3, 360, 3, 360},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setNow(c.now);
        setLastSeen(c.last[0], c.last[1], c.last[2], c.last[3], c.last[4], c.last[5]);
        user()->setHeartCount(c.hearts);
        user()->setHeartTimer(c.timer);
        session().heartTimer = -1;  // the credit loads the clock from the profile

        // The credit works without a layer; the test below passes one to see the tick scheduled.
        LoadScene::creditOnOpening(nullptr);
        EXPECT_EQ(user()->getHeartCount(), c.heartsAfter);
        EXPECT_EQ(session().heartTimer, c.timerAfter);
        EXPECT_EQ(user()->getHeartTimer(), c.timerAfter);
    }
    // The log gathers the lines of the whole table, so these two checks ask that some case wrote
    // them, not which one.
    EXPECT_NE(logText().find("count=3"), std::string::npos);
    EXPECT_NE(logText().find("the clock is behind the last visit"), std::string::npos);
}

TEST_F(HeartClockTest, OpeningStampsSavesAndStartsTheSecondTickOnTheTitle)
{
    setNow("2016-03-10T12:10:00");
    setLastSeen(2016, 3, 10, 12, 0, 0);
    user()->setHeartCount(3);
    user()->setHeartTimer(360);
    ze::Layer* title = addLayer();

    LoadScene::creditOnOpening(title);
    EXPECT_TRUE(title->isScheduled(LoadScene::kUpdateTimeKey));
    restart();
    ze::UserDefault* store = ze::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("sHeartCount"), 8);
    // The stamp moves from minute 0 to minute 10, so the same ten minutes can't be credited again
    // at the next opening.
    EXPECT_EQ(store->getIntegerForKey("sLastMin"), 10);

    // The tick the title runs moves the clock on by a second.
    ze::Director::getInstance()->getScheduler()->update(1.0f);
    // The credit left 360 + 600 = 960; one second more makes 961, still short of the ninth heart
    // at 1080.
    EXPECT_EQ(session().heartTimer, 961.0f);
    EXPECT_EQ(user()->getHeartCount(), 8);
}
