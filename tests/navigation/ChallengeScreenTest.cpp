/*
 * Plays through the challenge screen as a user would, with taps and elapsed time, and checks the
 * panel, the gold, the locks, the guides and the bot that picks the next tap. A test sets up the
 * profile and the session first, since the screen acts on them while it opens, and then calls
 * open() or returnFrom(). step() lets animations run, so checks before and after it tell what
 * happens at once from what waits. Where saving matters, the profile is loaded again before it is
 * compared.
 */
#include "NavigationFixture.h"

#include <string>

#include "Data/Session.h"
#include "Dialogs/UI_ChallengeLayer.h"
#include "Tools/ChallengeBot.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "Scene/SceneChange.h"
#include "engine/armature/Armature.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"

namespace {

// The challenge screen in-process; the title and the play it leads to are plain test screens
// and every dialog it opens is a double named "dialog<kind>".
class ChallengeScreenTest : public NavigationTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first; the test screens and the dialog maker are then put in
        // place before a test opens the screen.
        NavigationTest::SetUp();
        useTestScreen(ScreenTag::Title);
        useTestScreen(ScreenTag::Play);
        PublicApi::GetInstance()->setLayerMaker(&NavigationTest::makeDialog);
    }

    UI_ChallengeLayer* open()
    {
        // Each call runs a new screen and replaces m_screen, so nodes taken from an earlier one
        // must be looked up again. The cast gives null if another kind of screen came up, which
        // the tests assert against.
        m_screen = dynamic_cast<UI_ChallengeLayer*>(runScreen(ScreenTag::Challenge));
        return m_screen;
    }

    ze::Node* detail(const char* name) const { return PlayNodes::find(m_screen->getDetailBody(), name); }
    // The panel is on show once it has dropped to its rest.
    bool panelShown() const { return m_screen->getDetail()->isVisible() && m_screen->getDetailBody()->getPositionY() == 0; }
    bool locked(int type) const { return PlayNodes::find(m_screen->typeButton(type), "lock")->isVisible(); }
    std::string text(ze::Node* parent, const char* name) const { return PlayNodes::getText(PlayNodes::find(parent, name)); }
    // Accepts either stage of the change: the loading screen still on its way, or the play screen
    // already there.
    bool playRequested() const { return scene()->getChildByTag(ScreenTag::Loading) || scene()->getChildByTag(ScreenTag::Play); }

    // Comes back from a play of type as the result screen leaves the session.
    UI_ChallengeLayer* returnFrom(int type, int nextLevel, int openGateGoal)
    {
        // The session must be filled before open(), because the new screen reads these values to
        // decide on unlocking and on the panel, and then clears the last two.
        session().curChallengeType = type;
        session().nextLevel = nextLevel;
        session().openGateGoal = openGateGoal;
        return open();
    }

    UI_ChallengeLayer* m_screen = nullptr;
};

TEST_F(ChallengeScreenTest, ANewPlayerHasTypeZeroOpenAndALockedTypeShowsItsPanelWithoutAStart)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(m_screen->getTag(), ScreenTag::Challenge);
    EXPECT_FALSE(locked(0));
    for (int type = 1; type < UI_ChallengeLayer::kTypes; ++type)
        EXPECT_TRUE(locked(type)) << type;
    EXPECT_FALSE(m_screen->getDetail()->isVisible());

    tap(m_screen->typeButton(3));
    // Long enough for the panel to drop to its rest, which panelShown() requires.
    step(0.2f);
    EXPECT_TRUE(panelShown());
    EXPECT_FALSE(detail("sure")->isVisible());
    EXPECT_TRUE(detail("title_N")->isVisible());
    EXPECT_TRUE(detail("intro_N")->isVisible());
    EXPECT_FALSE(detail("intro_L")->isVisible());
    EXPECT_EQ(text(detail("Button0"), "label0"), "17000/");
    // -1 means that no type is chosen. Looking at a locked type must leave it so, or a type that
    // cannot be started would be remembered.
    EXPECT_EQ(session().curChallengeType, -1) << "a locked type is not chosen";
    EXPECT_NE(logText().find("UI_ChallengeLayer + button + i=1, j=1"), std::string::npos);

    // Type 0 is open, so a touch that got through the panel would set the chosen type to 0.
    tap(m_screen->typeButton(0));
    EXPECT_EQ(session().curChallengeType, -1) << "the open panel takes the touch";
    tap(detail("exit"));
    step(0.2f);
    EXPECT_FALSE(m_screen->getDetail()->isVisible());

    tap(m_screen->typeButton(0));
    step(0.2f);
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(detail("sure")->isVisible());
    EXPECT_EQ(session().curChallengeType, 0);
    EXPECT_EQ(text(detail("Button0"), "label0"), "5000/");
    EXPECT_EQ(text(detail("Button0"), "label1"), "150.");
}

TEST_F(ChallengeScreenTest, TheStartCostsFiftyGoldExceptTheFirstTimeAndShortGoldOpensTheMall)
{
    // A first-play value of -1 makes the start free, while 0 makes it cost 50. With 120 gold 70
    // remain, exactly 50 is enough, and 49 is one short: the gold stays untouched and the mall
    // opens instead.
    struct Case {
        int firstPlay;
        int gold;
        bool starts;
        int goldAfter;
    } cases[] = {{-1, 0, true, 0}, {-1, 80, true, 80}, {0, 50, true, 0}, {0, 120, true, 70}, {0, 49, false, 49}};
    for (const Case& c : cases) {
        SCOPED_TRACE("first play " + std::to_string(c.firstPlay) + ", gold " + std::to_string(c.gold));
        user()->setIsFirstPlayer_challengeGame(c.firstPlay);
        user()->setGoldCount(c.gold);
        // Saved up front, so that the load at the end of the round compares what the start itself
        // wrote.
        user()->saveData();
        // An arbitrary score that only a real start may reset to 0; a refused one has to leave it
        // at 321.
        session().curScore = 321;
        ASSERT_NE(open(), nullptr);
        tap(m_screen->typeButton(0));
        step(0.2f);
        // A second tap while the coins fly must not take the price again.
        tap(detail("sure"));
        tap(detail("sure"));
        // Checked after two taps: with 120 gold a price taken twice would leave 20 instead of 70.
        EXPECT_EQ(user()->getGoldCount(), c.goldAfter);
        EXPECT_EQ(text(PlayNodes::find(m_screen->getPanelMain(), "frame_up"), "gold_label"), std::to_string(c.goldAfter));
        EXPECT_EQ(m_screen->getChildByName("dialog0") != nullptr, !c.starts) << "the mall";
        EXPECT_EQ(m_screen->isBusy(), c.starts);
        EXPECT_FALSE(playRequested()) << "the play waits for the coins";
        EXPECT_EQ(PlayNodes::find(detail("sure"), "jianhao")->getActionByTag(UI_ChallengeLayer::kPulseTag) != nullptr,
                  !c.starts)
            << "the price pulses";
        // Lets the coins finish their flight, after which the loading of the play may begin.
        step(1.6f);
        EXPECT_EQ(playRequested(), c.starts);
        EXPECT_EQ(session().curScore, c.starts ? 0 : 321);
        // Reads the stored profile back, so a change made only in memory would show up here.
        user()->loadData();
        EXPECT_EQ(user()->getGoldCount(), c.goldAfter) << "saved";
    }
}

TEST_F(ChallengeScreenTest, WinningTheNewestTypeUnlocksTheNextBreaksItsLockAndOpensItsPanelAfterTheLockBreaks)
{
    user()->setIsFirstPlayer_challengeGame(0);
    // Type 0 was the newest open type and has been won, with the next panel asked for, so the
    // highest open type rises from 0 to 1.
    ASSERT_NE(returnFrom(0, 1, 2), nullptr);
    EXPECT_EQ(user()->getMostLargeGate(), 1);
    EXPECT_FALSE(locked(1));
    EXPECT_TRUE(locked(2));
    EXPECT_NE(m_screen->typeButton(1)->getChildByName("lock_challenge_act"), nullptr);
    EXPECT_EQ(session().curChallengeType, 1);
    // Both requests are used up on opening; if they stayed, the next visit would unlock again.
    EXPECT_EQ(session().nextLevel, 0);
    EXPECT_EQ(session().openGateGoal, 0);
    // The two steps bracket the delay: at 2.0 seconds the panel is still hidden, and by 2.25
    // seconds it has opened and come to rest.
    step(2.0f);
    EXPECT_FALSE(m_screen->getDetail()->isVisible()) << "the lock is still breaking";
    EXPECT_TRUE(m_screen->isUnlocking());
    EXPECT_EQ(ChallengeBot::choose(*m_screen), nullptr) << "the bot watches the lock break";
    step(0.25f);
    EXPECT_FALSE(m_screen->isUnlocking());
    EXPECT_TRUE(panelShown());
    EXPECT_TRUE(detail("sure")->isVisible());
    EXPECT_EQ(text(detail("Button0"), "label0"), "8000/");
    user()->loadData();
    EXPECT_EQ(user()->getMostLargeGate(), 1) << "saved";
}

TEST_F(ChallengeScreenTest, ATypeTappedWhileTheLockBreaksOpensItsPanelOnce)
{
    user()->setIsFirstPlayer_challengeGame(0);
    ASSERT_NE(returnFrom(0, 1, 2), nullptr);
    // Stops midway through the lock breaking, while the panel for type 1 is still due to open.
    step(1.0f);
    ASSERT_TRUE(m_screen->isUnlocking());
    tap(m_screen->typeButton(0));
    EXPECT_FALSE(m_screen->isUnlocking()) << "the player's choice replaces the panel on its way";
    // Brings the clock to about 2 seconds after opening, just before the delayed panel would have
    // come, so the frames that follow watch for it.
    step(1.0f);
    const float rest = m_screen->getDetailBody()->getPositionY();
    int framesAway = 0;
    for (int i = 0; i < 20; ++i) {
        frame();
        // Counts the frames in which the panel is off its rest. Checking only at the end could
        // miss a second drop that had already finished.
        framesAway += m_screen->getDetailBody()->getPositionY() != rest;
    }
    EXPECT_EQ(framesAway, 0) << "the panel does not drop in again";
    EXPECT_TRUE(panelShown());
    EXPECT_EQ(session().curChallengeType, 0);
    EXPECT_EQ(text(detail("Button0"), "label0"), "5000/") << "the tapped type's panel stays";
}

TEST_F(ChallengeScreenTest, TheReturnCasesOfTheResultAndPauseScreens)
{
    // In the rows a next level of 1 stands for a win. A goal of 2 asks for the next type's panel,
    // 1 for the same type again, and 0 for none. A win raises the highest type only if the type
    // played was the highest and is not the last: 0 becomes 1 and 2 becomes 3, but 1 stays when
    // type 0 is won again, and 7 stays 7.
    struct Case {
        const char* what;
        int highest, type, nextLevel, openGateGoal;
        int highestAfter, typeAfter;
        bool lockBreaks;
        bool panelAtOnce;
    } cases[] = {
        {"an older type won again opens the next panel at once", 1, 0, 1, 2, 1, 1, false, true},
        {"the last type won stays the last", 7, 7, 1, 2, 7, 7, false, true},
        {"won and replayed: unlocked, same panel, no lock breaking", 0, 0, 1, 1, 1, 0, false, true},
        {"won and left: unlocked with the lock breaking, no panel", 2, 2, 1, 0, 3, 2, true, false},
        {"lost and replayed: the same panel", 3, 3, 0, 1, 3, 3, false, true},
        {"lost and left: nothing", 3, 3, 0, 0, 3, 3, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->setMostLargeGate(c.highest);
        ASSERT_NE(returnFrom(c.type, c.nextLevel, c.openGateGoal), nullptr);
        // Time enough for a panel that opens at once to reach its rest, yet far less than the lock
        // takes to break.
        step(0.2f);
        EXPECT_EQ(user()->getMostLargeGate(), c.highestAfter);
        EXPECT_EQ(session().curChallengeType, c.typeAfter);
        // The breaking lock is looked for on the highest open type, the one that a win has just
        // freed.
        EXPECT_EQ(m_screen->typeButton(c.highestAfter)->getChildByName("lock_challenge_act") != nullptr, c.lockBreaks);
        EXPECT_EQ(panelShown(), c.panelAtOnce);
        EXPECT_EQ(session().nextLevel, 0);
        EXPECT_EQ(session().openGateGoal, 0);
        // Whatever the case, the types up to the highest are open and those above it locked.
        for (int type = 0; type < UI_ChallengeLayer::kTypes; ++type)
            EXPECT_EQ(locked(type), type > c.highestAfter) << type;
    }
}

TEST_F(ChallengeScreenTest, RewardsFallWithWinsTheButtonShowingOneAndThePanelZeroOnceNegative)
{
    // Type 0 pays 150 when nothing has been won. Eight wins push the sum below zero, where the
    // button stops at 1 but the panel at 0. Type 7 has no wins set here and shows its reward of
    // 500.
    user()->challengeGateGold[0] = 8;
    user()->challengeGateGold[2] = 3;
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(text(m_screen->typeButton(0), "label1"), "1.");
    EXPECT_EQ(text(m_screen->typeButton(2), "label1"), "190.");
    EXPECT_EQ(text(m_screen->typeButton(7), "label1"), "500.");
    tap(m_screen->typeButton(0));
    EXPECT_EQ(text(detail("Button0"), "label1"), "0.");
}

TEST_F(ChallengeScreenTest, PropSlotsShowTheStockAndTheLastTwoLockUntilEnoughTypesAreOpen)
{
    // Slot 2 opens once the highest type is 1, or is 0 with a win pending in the session; slot 3
    // needs the highest type to be 2. The second row has the pending win.
    struct Case {
        int highest, nextLevel;
        bool slot2Locked, slot3Locked;
    } cases[] = {{0, 0, true, true}, {0, 1, false, true}, {1, 0, false, true}, {2, 0, false, false}};
    user()->allProps[0] = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE("highest " + std::to_string(c.highest) + ", next " + std::to_string(c.nextLevel));
        user()->setMostLargeGate(c.highest);
        session().nextLevel = c.nextLevel;
        // Clears the choice left by the row before, so that the pending win is not credited to a
        // type that was played.
        session().curChallengeType = -1;
        ASSERT_NE(open(), nullptr);
        ze::Node* slots = detail("props_listview");
        auto enabled = [&](int slot) {
            return dynamic_cast<ze::ui::Widget*>(PlayNodes::find(PlayNodes::find(slots, "props" + std::to_string(slot)), "button"))
                ->isEnabled();
        };
        EXPECT_TRUE(enabled(0));
        EXPECT_TRUE(enabled(1));
        EXPECT_EQ(enabled(2), !c.slot2Locked);
        EXPECT_EQ(enabled(3), !c.slot3Locked);
        // Slot 0 was given three items and shows frame0 with the count. Slot 3 was given none and
        // shows frame1 in each row, even in the last, where it is unlocked.
        ze::Node* first = PlayNodes::find(slots, "props0");
        EXPECT_TRUE(PlayNodes::find(first, "frame0")->isVisible());
        EXPECT_EQ(text(first, "label"), "3");
        EXPECT_TRUE(PlayNodes::find(PlayNodes::find(slots, "props3"), "frame1")->isVisible());
    }
}

TEST_F(ChallengeScreenTest, TheFirstGuidesLeadFromTypeZeroToTheStartButton)
{
    // 0 means that neither guide has been done; each finished step raises the value, up to 2.
    user()->setIsFirstPlayer_challenge_process(0);
    ASSERT_NE(open(), nullptr);
    ze::Node* guide = m_screen->getGuide();
    ASSERT_NE(guide, nullptr);
    ze::Node* held = m_screen->typeButton(0);
    // The button itself is moved into the guide, and its position is rewritten for the new parent:
    // y is 92 in its own panel and 598 here. Ending the guide has to undo both, or the button
    // would be lost with the guide or land in the wrong place.
    EXPECT_EQ(held->getParent(), guide);
    EXPECT_EQ(held->getPosition(), ze::Vec2(145.72f, 598));
    EXPECT_NE(guide->getChildByName("hand"), nullptr);

    tap(held);
    // One tap ends the first guide, chooses the type and brings up the second guide, so the guide
    // is fetched again below instead of being kept from before.
    EXPECT_EQ(user()->getIsFirstPlayer_challenge_process(), 1);
    EXPECT_EQ(session().curChallengeType, 0);
    ze::Node* back = m_screen->typeButton(0);
    EXPECT_EQ(back->getParent()->getName(), "Panel0");
    EXPECT_EQ(back->getPosition(), ze::Vec2(145.72f, 92));
    ASSERT_NE(m_screen->getGuide(), nullptr);
    ze::Node* spot = m_screen->getGuide()->getChildByName(LoadScene::kMaskSpotName);
    ASSERT_NE(spot, nullptr);
    EXPECT_EQ(spot->getPosition(), ze::Vec2(174, 314)) << "the start button's guide";
    step(0.2f);
    EXPECT_TRUE(panelShown());

    // The second spot lets the touch through to the (free) start button.
    tap(detail("sure"));
    EXPECT_EQ(user()->getIsFirstPlayer_challenge_process(), 2);
    EXPECT_EQ(m_screen->getGuide(), nullptr);
    EXPECT_TRUE(m_screen->isBusy());
    user()->loadData();
    EXPECT_EQ(user()->getIsFirstPlayer_challenge_process(), 2) << "saved";
}

TEST_F(ChallengeScreenTest, TheCloseButtonAndTheBackKeyReturnToTheTitle)
{
    // Both ways out must behave alike, so each gets a newly opened screen.
    for (bool key : {false, true}) {
        SCOPED_TRACE(key ? "back key" : "close button");
        ASSERT_NE(open(), nullptr);
        if (key)
            pressBack();
        else
            tap(PlayNodes::find(m_screen->getPanelMain(), "exit"));
        // Leaves time for the change of screens, after which the old one must be gone and not just
        // covered.
        step(0.5f);
        EXPECT_NE(scene()->getChildByTag(ScreenTag::Title), nullptr);
        EXPECT_EQ(scene()->getChildByTag(ScreenTag::Challenge), nullptr);
    }
}

TEST_F(ChallengeScreenTest, TheCountersShowTheProfileAndTheirButtonsOpenTheMall)
{
    user()->setGoldCount(260);
    user()->setHeartCount(17);
    ASSERT_NE(open(), nullptr);
    ze::Node* counters = PlayNodes::find(m_screen->getPanelMain(), "frame_up");
    EXPECT_EQ(text(counters, "gold_label"), "260");
    EXPECT_EQ(text(counters, "heart_label"), "17");
    tap(PlayNodes::find(counters, "add_heart"));
    // The mall is found by its tag here, which is set on whatever dialog the maker returns, the
    // test double included.
    EXPECT_NE(m_screen->getChildByTag(UI_ChallengeLayer::kMallTag), nullptr);
}

TEST_F(ChallengeScreenTest, TheBotFollowsTheGuideStartsTheNewestTypeAndLeavesWhenItCannotPay)
{
    user()->setIsFirstPlayer_challenge_process(0);
    ASSERT_NE(open(), nullptr);
    // While a guide is up the bot has to tap the guide's spot, since the rest of the screen is not
    // to be used yet.
    EXPECT_EQ(ChallengeBot::choose(*m_screen), m_screen->getGuide()->getChildByName(LoadScene::kMaskSpotName));

    // Guides done, the free start used up, types 0 to 3 open and exactly the price in hand: the
    // bot should go for type 3, the newest.
    user()->setIsFirstPlayer_challenge_process(2);
    user()->setIsFirstPlayer_challengeGame(0);
    user()->setMostLargeGate(3);
    user()->setGoldCount(50);
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(ChallengeBot::choose(*m_screen), m_screen->typeButton(3));
    tap(ChallengeBot::choose(*m_screen));
    // A null choice tells the bot to wait. Tapping now would aim at a button that is still moving.
    EXPECT_EQ(ChallengeBot::choose(*m_screen), nullptr) << "the panel is still dropping in";
    step(0.2f);
    EXPECT_EQ(ChallengeBot::choose(*m_screen), detail("sure"));

    // The gold changes while the panel is open, so the bot must look at the profile at each
    // choice. One coin short, it closes the panel.
    user()->setGoldCount(49);
    EXPECT_EQ(ChallengeBot::choose(*m_screen), detail("exit"));
    tap(detail("exit"));
    step(0.2f);
    // With the panel closed and still too little gold, the bot leaves the screen. Choosing type 3
    // again would have it open and close the same panel without end.
    EXPECT_EQ(ChallengeBot::choose(*m_screen), PlayNodes::find(m_screen->getPanelMain(), "exit"));
}

}  // namespace
