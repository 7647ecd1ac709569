#include "NavigationFixture.h"

#include "Host/HostBridge.h"

#include "Data/Session.h"
#include "Effects/HeartClock.h"
#include "Scene/DailyCheck.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayNodes.h"
#include "Scene/StartScene.h"
#include "Scene/TitleIntro.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Helper.h"

namespace {

ze::Node* find(ze::Node* root, const char* name)
{
    return ze::ui::Helper::findByName(root, name);
}

}  // namespace

// A player past the first-time guides: the daily check and the heart credit run on opening.
class TitleTest : public NavigationTest {
protected:
    void SetUp() override
    {
        NavigationTest::SetUp();
        PublicApi::GetInstance()->setLayerMaker(&NavigationTest::makeDialog);
        HostBridge::instance().setCalls(&host);
        user()->setIsFirstPlayer(true);
        user()->setIsFirstWheel(true);
        user()->setIsFirstPlayer_challenge_process(0);
    }

    StartScene* openTitle() { return dynamic_cast<StartScene*>(runScreen(ScreenTag::Title)); }

    // The last visit as the clock tick stamps it, at the local time when.
    static void stampLastSeen(const char* when)
    {
        setNow(when);
        HeartClock::tick(0);
    }

    TestHost host;
};

TEST(DailyCheck, ConsecutiveDaysAndNewDays)
{
    using Outcome = DailyCheck::Outcome;
    struct Case {
        DailyCheck::Day last, today;
        Outcome expected;
    };
    const Case cases[] = {
        {{2016, 3, 9}, {2016, 3, 10}, Outcome::AwardKeepStreak},   // the next day, same month
        {{2016, 3, 8}, {2016, 3, 10}, Outcome::AwardResetStreak},  // a day missed
        {{2016, 2, 29}, {2016, 3, 1}, Outcome::AwardResetStreak},  // the next day is in the next month
        {{2016, 3, 31}, {2016, 4, 1}, Outcome::AwardResetStreak},
        {{2015, 12, 31}, {2016, 1, 1}, Outcome::AwardResetStreak},  // a new year
        {{2016, 3, 20}, {2017, 2, 10}, Outcome::AwardResetStreak},  // a later year, earlier month and day
        {{2016, 3, 10}, {2016, 3, 10}, Outcome::NoAward},           // the same day
        {{2016, 3, 12}, {2016, 3, 10}, Outcome::NoAward},           // the clock was set back
        {{2017, 3, 10}, {2016, 3, 15}, Outcome::NoAward},
        {{0, 0, 0}, {2016, 3, 10}, Outcome::AwardResetStreak},      // never seen
    };
    for (const Case& c : cases)
        EXPECT_EQ(DailyCheck::decide(c.last, c.today), c.expected)
            << c.last.year << "-" << c.last.month << "-" << c.last.day << " -> " << c.today.year << "-" << c.today.month
            << "-" << c.today.day;
}

// The daily award opens once per calendar day at its place (z 1, tag 126); the day after keeps
// the streak, two days later or the first of the next month starts it again.
TEST_F(TitleTest, TheDailyAwardOpensOncePerDayAndKeepsOrResetsTheStreak)
{
    struct Case {
        const char* lastSeen;
        const char* now;
        bool award;
        int streakAfter;
    };
    const Case cases[] = {
        {"2016-03-09T22:00:00", "2016-03-10T09:00:00", true, 4},
        {"2016-03-08T22:00:00", "2016-03-10T09:00:00", true, 0},
        {"2016-03-31T23:59:00", "2016-04-01T00:05:00", true, 0},
        {"2016-03-10T07:00:00", "2016-03-10T09:00:00", false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        stampLastSeen(c.lastSeen);
        setNow(c.now);
        user()->setContinuesDays(4);
        StartScene* title = openTitle();
        ze::Node* award = title->getChildByTag(StartScene::kDailyAward.tag);
        ASSERT_EQ(award != nullptr, c.award);
        if (award) {
            EXPECT_EQ(award->getName(), "dialog5");
            EXPECT_EQ(award->getLocalZOrder(), 1);
        }
        EXPECT_EQ(user()->getContinuesDays(), c.streakAfter);
        // Opened again the same day, the title offers nothing more.
        title = openTitle();
        EXPECT_EQ(title->getChildByTag(StartScene::kDailyAward.tag), nullptr);
    }
}

// Before the first wheel turn neither the daily check nor the heart credit runs; after it, the
// hearts earned while away are credited and the clock ticks on the title.
TEST_F(TitleTest, HeartsAreCreditedOnlyAfterTheFirstWheelTurn)
{
    stampLastSeen("2016-03-10T12:00:00");
    setNow("2016-03-10T12:10:00");
    user()->setHeartCount(3);
    user()->setHeartTimer(3 * HeartClock::kSecondsPerHeart);
    user()->setIsFirstWheel(false);
    StartScene* title = openTitle();
    EXPECT_EQ(user()->getHeartCount(), 3);
    EXPECT_FALSE(title->isScheduled(HeartClock::kTickKey));

    user()->setIsFirstWheel(true);
    title = openTitle();
    EXPECT_EQ(user()->getHeartCount(), 8) << "3 + 600 s / 120";
    EXPECT_TRUE(title->isScheduled(HeartClock::kTickKey));
    ze::UserDefault::getInstance()->reload(dataDir());
    EXPECT_EQ(ze::UserDefault::getInstance()->getIntegerForKey("sHeartCount", 0), 8) << "saved at once";
}

// The countdown shows the minutes and seconds left of the ten-minute wheel clock and blinks its
// separator; a ready turn shows its mark instead.
TEST_F(TitleTest, TheWheelCountdownShowsMinutesAndSecondsLeft)
{
    user()->setIsLimitWheel(false);
    user()->setWheelTimer(125.4f);
    StartScene* title = openTitle();
    ze::Node* holder = find(find(title->getPanelMain(), "wheel0"), "w3");
    EXPECT_EQ(PlayNodes::getText(find(holder, "min")), "07");
    EXPECT_EQ(PlayNodes::getText(find(holder, "sec")), "55");
    EXPECT_FALSE(find(holder, "w")->isVisible());
    EXPECT_TRUE(find(holder, "dian")->isVisible());
    EXPECT_EQ(find(holder, "dian")->getNumberOfRunningActions(), 1u);

    user()->setIsLimitWheel(true);
    step(1.05f);
    EXPECT_TRUE(find(holder, "w")->isVisible());
    EXPECT_FALSE(find(holder, "min")->isVisible());
}

// The back key: with a gift dialog open it does nothing; otherwise the host takes it, or (when
// the game answers the key itself) the gift-bag roll falls back to the exit dialog once.
TEST_F(TitleTest, TheBackKeyWaitsForAnOpenGiftDialogThenOpensTheExitDialog)
{
    StartScene* title = openTitle();
    session().giftWhere = 0;
    pressBack();
    EXPECT_EQ(title->getChildByTag(111), nullptr);
    EXPECT_FALSE(session().keyBackOpen);
    EXPECT_EQ(host.keyDowns, 0);

    session().giftWhere = -1;
    session().host.backKeyBySelf = false;
    pressBack();
    EXPECT_EQ(host.keyDowns, 1);
    EXPECT_EQ(title->getChildByTag(111), nullptr);

    session().host.backKeyBySelf = true;
    pressBack();
    ze::Node* exit = title->getChildByTag(111);
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->getName(), "dialog11");
    EXPECT_EQ(exit->getLocalZOrder(), 8);
    EXPECT_TRUE(session().keyBackOpen);
    pressBack();
    int exits = 0;
    for (ze::Node* child : title->getChildren())
        exits += child->getTag() == 111;
    EXPECT_EQ(exits, 1);
}

// The mode buttons ask the host first: an answer of 0 keeps the player on the title with the
// mode unchanged; otherwise the mode is set and the change is asked for.
TEST_F(TitleTest, ComeGameAnsweringZeroKeepsThePlayerOnTheTitle)
{
    useTestScreen(ScreenTag::Map);
    useTestScreen(ScreenTag::Challenge);
    StartScene* title = openTitle();
    session().curMode = CurMode_challenge;
    host.comeAnswer = 0;
    tap(find(title->getPanelMain(), "starttomap"));
    EXPECT_EQ(scene()->getChildByTag(LoadScene::kLayerTag), nullptr);
    step(0.6f);
    EXPECT_EQ(scene()->getChildByTag(ScreenTag::Title), title);
    EXPECT_EQ(session().curMode, CurMode_challenge);

    host.comeAnswer = 1;
    tap(find(title->getPanelMain(), "starttomap"));
    EXPECT_EQ(session().curMode, CurMode_gate);
    step(0.6f);
    EXPECT_NE(scene()->getChildByTag(ScreenTag::Map), nullptr);
    EXPECT_EQ(scene()->getChildByTag(ScreenTag::Title), nullptr);
}

// A new player: the first login opens, and when it hands on the title goes on to the wheel
// guide, with a pressing hand; its wheel button takes the guide away and opens the wheel.
TEST_F(TitleTest, ANewPlayerGetsTheWheelGuide)
{
    user()->setIsFirstPlayer(false);
    user()->setIsFirstWheel(true);
    user()->setIsFirstPlayer_map(true);
    PublicApi::GetInstance()->setLayerMaker([](LayerNode kind, int arg) -> ze::Layer* {
        return kind == LAYER_FIRSTLOGIN ? nullptr : makeDialog(kind, arg);
    });
    StartScene* title = openTitle();
    EXPECT_TRUE(user()->getIsFirstPlayer());
    ze::Node* firstLogin = title->getChildByTag(StartScene::kFirstLogin.tag);
    ASSERT_NE(firstLogin, nullptr);
    EXPECT_EQ(title->getGuide(), nullptr) << "the guide waits for the first login";
    firstLogin->removeFromParent();
    static_cast<FirstLoginOpener*>(title)->newGuide0();
    ze::Node* guide = title->getGuide();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getLocalZOrder(), StartScene::kGuideZOrder);
    ze::Node* panel = find(guide, "Panel_color");
    ASSERT_NE(find(panel, "hand"), nullptr);
    EXPECT_EQ(find(panel, "hand")->getPosition(), ze::Vec2(25, 830));
    EXPECT_FALSE(user()->getIsFirstWheel());
    EXPECT_FALSE(user()->getIsFirstPlayer_map());

    tap(find(panel, "wheel"));
    EXPECT_EQ(title->getGuide(), nullptr);
    ze::Node* wheel = title->getChildByTag(StartScene::kWheel.tag);
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->getName(), "dialog1");
    EXPECT_NE(logText().find("sss = 1123"), std::string::npos);
}

// On the first visit after the wheel and map guides the challenge guide shows; its button
// records the guide as taken (saved) and enters challenge mode.
TEST_F(TitleTest, TheChallengeGuideEntersChallengeMode)
{
    useTestScreen(ScreenTag::Challenge);
    user()->setIsFirstPlayer_challenge_process(-1);
    user()->setIsFirstPlayer_map(true);
    StartScene* title = openTitle();
    ASSERT_NE(title->getGuide(), nullptr);
    ze::Node* panel = find(title->getGuide(), "Panel_color");
    EXPECT_EQ(find(panel, "hand")->getPosition(), ze::Vec2(400, 95));
    ze::Node* button = find(panel, "starttochallenge");
    ASSERT_TRUE(button->isVisible());
    EXPECT_FALSE(find(panel, "starttomap")->isVisible());
    tap(button);
    EXPECT_EQ(session().curMode, CurMode_challenge);
    ze::UserDefault::getInstance()->reload(dataDir());
    EXPECT_EQ(ze::UserDefault::getInstance()->getIntegerForKey("bIsFirstPlayer_challenge_process", -1), 0);
    step(0.3f);
    EXPECT_NE(scene()->getChildByTag(ScreenTag::Challenge), nullptr);

    // The map guide the wheel starts after its first turn behaves like the map button.
    StartScene* again = openTitle();
    again->newGuide1();
    ze::Node* map = find(find(again->getGuide(), "Panel_color"), "starttomap");
    ASSERT_TRUE(map->isVisible());
    host.comeAnswer = 0;
    tap(map);
    EXPECT_EQ(session().curMode, CurMode_challenge);
}

// On channels with the extra buttons, the about button opens the about page over everything and
// its close button takes it away.
TEST_F(TitleTest, TheAboutPageOpensAndClosesOnTheRightChannel)
{
    StartScene* title = openTitle();
    EXPECT_FALSE(find(title->getPanelMain(), " btn_about_game")->isVisible());
    host.channel = true;
    title = openTitle();
    ze::Node* about = find(title->getPanelMain(), " btn_about_game");
    ASSERT_TRUE(about->isVisible());
    EXPECT_TRUE(find(title->getPanelMain(), "btn_more_game")->isVisible());
    tap(find(title->getPanelMain(), "btn_more_game"));
    EXPECT_EQ(host.moreGames, 1);
    EXPECT_FLOAT_EQ(find(title->getPanelMain(), "btn_more_game")->getScaleX(), 0.7f);

    tap(about);
    ze::Node* page = title->getAboutPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getLocalZOrder(), StartScene::kAboutZOrder);
    tap(find(find(page, "root_layout"), "btn_close"));
    EXPECT_EQ(title->getAboutPage(), nullptr);
}

// The intro: the logo drops and comes to rest 170 below the top, and two seconds after the
// screen shows three fireworks are placed near their spots and burst in turn.
TEST_F(TitleTest, TheIntroDropsTheLogoAndStartsTheFireworks)
{
    StartScene* title = openTitle();
    ze::Node* logo = title->getChildByName(TitleIntro::kLogoName);
    ASSERT_NE(logo, nullptr);
    EXPECT_GT(logo->getPositionY(), 960);
    step(1.3f);
    EXPECT_NEAR(logo->getPositionY(), 790, 0.5f);

    step(0.8f);
    const struct {
        const char* layer;
        ze::Vec2 base;
        float scale;
        int opacity;
    } places[] = {{"fireworkLayer1", {364, 755}, 1.0f, 255}, {"fireworkLayer", {133, 698}, 0.7f, 204},
                  {"fireworkLayer", {300, 608}, 0.6f, 178}};
    std::vector<ze::Node*> fireworks;
    for (const auto& place : places) {
        for (ze::Node* child : find(title->getPanelMain(), place.layer)->getChildren()) {
            if (child->getName() != TitleIntro::kFireworkArmature || child->getScaleX() != place.scale)
                continue;
            EXPECT_NEAR(child->getPositionX(), place.base.x, 10);
            EXPECT_NEAR(child->getPositionY(), place.base.y, 10);
            EXPECT_EQ(child->getOpacity(), place.opacity);
            fireworks.push_back(child);
        }
    }
    ASSERT_EQ(fireworks.size(), 3u);
    bool shown = false;
    for (int f = 0; f < 120 && !shown; ++f) {
        frame();
        shown = fireworks[0]->isVisible() && fireworks[1]->isVisible() && fireworks[2]->isVisible();
    }
    EXPECT_TRUE(shown) << "all three burst within two seconds of starting";
}
