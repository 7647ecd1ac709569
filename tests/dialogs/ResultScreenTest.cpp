/*
 * Checks what the end of a play pays, shows and leaves for the next screen. The rank and credit
 * rules are called directly, without a screen; the other tests open a play, fill the session by
 * hand, put the result screen over it and drive it with frames and taps. The screen credits the
 * play as it is created, before its animations, so scores, rewards and stored bests must be in
 * place before showResult, and balances to compare with must be read before it. Calling
 * reloadProfile then shows what was really saved, not just what is in memory.
 */
#include "DialogFixture.h"

#include "Host/HostBridge.h"
#include "Host/NoHostCalls.h"

#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Dialogs/ResultCredit.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/SpriteFrameCache.h"

namespace {

class ResultTest : public DialogFixture {
protected:
    // Level 5 played as the newest level, scoring score, with rewards of 12 gold, one +5 s prop
    // and 2 hearts in its record.
    void playLevelFive(int score)
    {
        // The session is filled after the play has opened, so that nothing done while opening can
        // replace these values.
        setPlayer(5, 5, 20);
        ASSERT_NE(openPlay({PlayRequest::Level, 5}), nullptr);
        session().historyLevel = 5;
        session().curScore = static_cast<float>(score);
        // The two lists are parallel: reward id 3 pays 12 gold, id 8 pays one of prop 0 and id 1
        // pays 2 hearts.
        session().curLevelData.detailedReward = {3, 8, 1};
        session().curLevelData.bonusAmount = {12, 1, 2};
    }
    // The play ends as the board ends it (no more scoring, no pause on the back key), then the
    // board puts the result screen over it.
    UI_OverGateModeLayer* showResult(int mode)
    {
        board()->isGameOver = true;
        play->pauseGame();
        // createLayer returns a plain layer, so the cast gives null if the kind is not the result
        // screen. Nothing is then added and the caller's assert reports it.
        ze::Layer* layer = PublicApi::GetInstance()->createLayer(LAYER_OVERGATEMODE, mode);
        auto* result = dynamic_cast<UI_OverGateModeLayer*>(layer);
        if (result)
            dialogLayer()->addChild(result, 0, UI_OverGateModeLayer::kTag);
        return result;
    }
    // Frames until the buttons respond (or give up after 5 s).
    void waitForButtons(UI_OverGateModeLayer* result)
    {
        // Running out of frames is not reported here; a test that depends on the buttons notices
        // it when its tap has no effect.
        for (int i = 0; i < 300 && !result->buttonsReady(); ++i)
            frame();
    }
};

}  // namespace

// Both pairs of bounds are inclusive, and they hold for each rank drawn for the class, not for one
// fixed rank.
struct ClassCase {
    int score;
    int worldClass;
    int rankMin, rankMax;
    int percentMin, percentMax;
};

TEST(ResultRank, WorldClassRankAndPercentageStayInTheirBounds)
{
    // A fixed seed repeats the same draws on each run, so a failure can be reproduced.
    ze::CRandom::seed(11);
    // The scores sit on the edges of the classes, which are 5000 points wide and held between 1
    // and 9. For example 14999 / 5000 is 2, plus 1 gives class 3, while 15000 gives class 4. A
    // negative score stays in class 1 and 1000000 stays in class 9.
    const ClassCase cases[] = {
        {-5, 1, 361601, 661600, 0, 45},       {0, 1, 361601, 661600, 0, 45},     {4999, 1, 361601, 661600, 0, 45},
        {5000, 2, 361600, 611601, 7, 45},     {14999, 3, 61601, 611600, 7, 90},  {15000, 4, 11601, 61600, 90, 98},
        {39999, 8, 1, 100, 99, 100},          {40000, 9, 1, 5, 99, 100},        {1000000, 9, 1, 5, 99, 100},
    };
    for (const ClassCase& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(UI_OverGateModeLayer::getWorldClass(c.score), c.worldClass);
        // The rank is random within its class, so one draw proves little; 300 draws give a value
        // outside the bounds a chance to appear.
        for (int draw = 0; draw < 300; ++draw) {
            const int rank = UI_OverGateModeLayer::getRandByRankDiff(c.worldClass);
            ASSERT_GE(rank, c.rankMin);
            ASSERT_LE(rank, c.rankMax);
            const int percent = UI_OverGateModeLayer::percentBeaten(rank);
            ASSERT_GE(percent, c.percentMin);
            ASSERT_LE(percent, c.percentMax);
        }
    }
    // Classes 0 and 10 lie just outside the valid range and give rank 0 instead of a drawn one.
    EXPECT_EQ(UI_OverGateModeLayer::getRandByRankDiff(0), 0);
    EXPECT_EQ(UI_OverGateModeLayer::getRandByRankDiff(10), 0);
    // The two ends of the scale: the last rank beats nobody, and rank 0 counts as beating
    // everyone.
    EXPECT_EQ(UI_OverGateModeLayer::percentBeaten(UI_OverGateModeLayer::kRankTotal), 0);
    EXPECT_EQ(UI_OverGateModeLayer::percentBeaten(0), 100);
}

TEST_F(ResultTest, ChallengeGoldFallsByTwentyAWinDownToOne)
{
    setPlayer(5, 5);
    session().curMode = CurMode_challenge;
    session().curChallengeType = 0;
    // The stored number counts wins, not gold. With seven wins behind it type 0 pays 150 - 7 * 20
    // = 10; the next step would be -10, so the payment is held at 1.
    profile()->challengeGateGold[0] = 7;
    const int gold = profile()->getGoldCount();
    EXPECT_EQ(ResultCredit::creditPlay(true).challengeGold, 10) << "the eighth win";
    EXPECT_EQ(profile()->challengeGateGold[0], 8);
    EXPECT_EQ(ResultCredit::creditPlay(true).challengeGold, 1) << "the ninth win";
    EXPECT_EQ(ResultCredit::creditPlay(true).challengeGold, 1);
    reloadProfile();
    // The third win left the count at 8: once the payment is down to 1, further wins are no longer
    // counted.
    EXPECT_EQ(profile()->challengeGateGold[0], 8);
    // The three wins paid 10 + 1 + 1.
    EXPECT_EQ(profile()->getGoldCount(), gold + 12);
    // Each type keeps its own count, so the eight wins of type 0 do not lower the first payment of
    // type 3.
    session().curChallengeType = 3;
    EXPECT_EQ(ResultCredit::creditPlay(true).challengeGold, 300) << "the first win of type 3";
    EXPECT_EQ(ResultCredit::creditPlay(false).challengeGold, 0);
    session().curChallengeType = -1;
    EXPECT_EQ(ResultCredit::creditPlay(true).challengeGold, 0) << "no type chosen: nothing to pay";
    // An unset type must not leave an entry in the saved counts; count() looks for one without
    // adding it.
    EXPECT_EQ(profile()->challengeGateGold.count(-1), 0u);
    EXPECT_EQ(profile()->getHistoryLevel(), 5) << "a challenge unlocks no level";
}

// played is the level just finished, while level 5 is the newest one unlocked in each case. The
// After fields are read from the reloaded profile.
struct CreditCase {
    const char* name;
    bool won;
    int played;
    int goldAfter, propAfter, heartsAfter, unlockedAfter;
};

class ResultCredits : public ResultTest, public ::testing::WithParamInterface<CreditCase> {};

TEST_P(ResultCredits, TheNewestLevelPaysItsRewardsAndEveryWinUnlocksTheNext)
{
    const CreditCase c = GetParam();
    // Newest level 5, current level as the case says, 20 hearts.
    setPlayer(5, c.played, 20);
    session().historyLevel = 5;
    session().curLevel = c.played;
    session().heartTimer = 2400;
    // The reward that pays nothing stands in the middle on purpose: its amount of 9 must be
    // skipped with it, so that the hearts after it still get their own 2.
    session().curLevelData.detailedReward = {3, 8, 2, 1};
    session().curLevelData.bonusAmount = {12, 1, 9, 2};
    profile()->setGoldCount(100);
    profile()->allProps[0] = 0;
    const PlayCredit credit = ResultCredit::creditPlay(c.won);
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), c.goldAfter);
    EXPECT_EQ(profile()->allProps[0], c.propAfter);
    EXPECT_EQ(profile()->getHeartCount(), c.heartsAfter);
    // Winning level 5 unlocks 6. Winning level 3 would unlock 4, which is below 5, so the newest
    // level stays where it is.
    EXPECT_EQ(profile()->getHistoryLevel(), c.unlockedAfter);
    EXPECT_EQ(session().historyLevel, c.unlockedAfter);
    if (c.heartsAfter > 20) {
        // Two hearts move the clock by 240, which is 120 a heart: 2400 + 240 = 2640. The session
        // and the saved profile must agree on it.
        EXPECT_FLOAT_EQ(session().heartTimer, 2640) << "the heart clock keeps step with the hearts";
        EXPECT_FLOAT_EQ(profile()->getHeartTimer(), 2640);
    }
    // Reward 2 pays nothing and is neither shown nor counted.
    EXPECT_EQ(credit.rewards.size(), c.goldAfter > 100 ? 3u : 0u);
    // goldAfter above 100 marks the case that pays. When nothing is paid the reward list is not
    // gone through, so the message is missing too.
    EXPECT_EQ(logged("names reward 2, which pays nothing"), c.goldAfter > 100);
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultCredits,
                         ::testing::Values(CreditCase{"NewestWon", true, 5, 112, 1, 22, 6},
                                           CreditCase{"OlderWon", true, 3, 100, 0, 20, 5},
                                           CreditCase{"NewestLost", false, 5, 100, 0, 20, 5}),
                         [](const ::testing::TestParamInfo<CreditCase>& info) { return std::string(info.param.name); });

TEST_F(ResultTest, ExitOnTheFirstResponsiveFrameLosesNothing)
{
    playLevelFive(12345);
    session().mostHighScore = 12345;
    // These balances are taken before the screen exists, because creating it already pays.
    const int gold = profile()->getGoldCount();
    const int prop = profile()->allProps[0];
    const int hearts = profile()->getHeartCount();
    UI_OverGateModeLayer* result = showResult(KGATEMODE_s);
    ASSERT_NE(result, nullptr);
    // Nothing responds while the card drops and the stars play.
    step(0.5f);
    tap(result, "exit");
    EXPECT_EQ(loader(), nullptr);
    waitForButtons(result);
    ASSERT_TRUE(result->buttonsReady());
    // Tapped as soon as the buttons respond, while the reward flights have not landed. The full
    // amounts below therefore prove that payment does not wait for them.
    tap(result, "exit");
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), GAME_TO_MAIN);
    EXPECT_EQ(session().nextLevel, 1);
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), gold + 12);
    EXPECT_EQ(profile()->allProps[0], prop + 1);
    EXPECT_EQ(profile()->getHeartCount(), hearts + 2);
    EXPECT_EQ(profile()->getHistoryLevel(), 6);
    EXPECT_EQ(profile()->getHistoryMostHighScore(), 12345);
    // The change takes the play away; the flights are not waited for and pay nothing twice.
    finishChange();
    step(2);
    reloadProfile();
    EXPECT_EQ(profile()->getGoldCount(), gold + 12);
    EXPECT_EQ(profile()->allProps[0], prop + 1);
}

TEST_F(ResultTest, AWinCountsTheScorePlaysThreeStarsAndShowsTheRewards)
{
    // The reward pictures come from the shared sheet, as after the launch loads.
    ASSERT_TRUE(ze::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("f_assert0.plist"));
    playLevelFive(31327);
    UI_OverGateModeLayer* result = showResult(KGATEMODE_s);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(find(result, "title_S")->isVisible());
    EXPECT_FALSE(find(result, "title_F")->isVisible());
    EXPECT_EQ(text(result, "zi_gate"), "");
    // The number is drawn by a child label; the zi_gate node itself carries no text.
    EXPECT_EQ(text(find(result, "zi_gate"), "label"), "5");
    step(0.62f + 1.7f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(find(result, "star_armature" + std::to_string(i))->isVisible()) << i;
    EXPECT_EQ(text(find(result, "zi_score"), "label"), "31327") << "the count comes to rest on the score";
    waitForButtons(result);
    EXPECT_NEAR(result->getChildren().front()->getPositionY(), 0, 0.01f) << "the card has dropped into place";
    // The rewards fly in as trails of their own pictures (one frame of a shared sheet, never the
    // whole sheet), and land 1.3 s after the closing step with their pictures and amounts.
    step(0.5f);
    // Trails are recognised as particle systems with a texture, which leaves out the screen's
    // other children.
    int trails = 0, sheetFrames = 0;
    for (ze::Node* child : result->getChildren()) {
        auto* trail = dynamic_cast<ze::ParticleSystem*>(child);
        if (!trail || !trail->getTexture())
            continue;
        ++trails;
        const ze::Rect& rect = trail->getTextureRect();
        EXPECT_GT(rect.size.width, 0);
        // Adds 1 when the picture is narrower than its texture, which means it is one frame of a
        // sheet. The gold and heart pictures fill their textures and add 0.
        sheetFrames += rect.size.width < trail->getTexture()->getContentSize().width;
    }
    EXPECT_EQ(trails, 3) << "every reward is in flight";
    EXPECT_EQ(sheetFrames, 1) << "the prop's picture is one frame of the sheet";
    // Together with the 0.5 s above this makes 1.4 s, just past the landing at 1.3 s.
    step(0.9f);
    ze::Node* award = find(result, "award");
    // Same order as the amounts in playLevelFive: gold, prop, hearts.
    const char* expected[] = {"X12", "X1", "X2"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(find(award, "a" + std::to_string(i))->getOpacity(), 255) << i;
        EXPECT_EQ(text(award, "label" + std::to_string(i)), expected[i]);
    }
    EXPECT_TRUE(logged("UI_LotteryDraw----")) << "no gift bag on offer: the lottery follows";
    // The rank is drawn at random, so the expected texts are built from the one the screen holds.
    const int rank = result->rank();
    EXPECT_EQ(text(find(result, "zi_rank"), "label"), std::to_string(rank) + "/");
    EXPECT_EQ(text(find(result, "zi_perc"), "label"), std::to_string(UI_OverGateModeLayer::percentBeaten(rank)));
}

TEST_F(ResultTest, ALostPlayShowsNoStarsNoCountNoRewardsAndNoOffer)
{
    playLevelFive(4000);
    session().host.ratesOn = 1;  // a win would be offered a gift bag
    UI_OverGateModeLayer* result = showResult(KGATEMODE_f);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(find(result, "title_F")->isVisible());
    EXPECT_TRUE(find(result, "zi_score_F")->isVisible());
    EXPECT_FALSE(find(result, "zi_score")->isVisible());
    EXPECT_TRUE(find(result, "snow0")->isVisible());
    EXPECT_FALSE(find(result, "behind_armature")->isVisible());
    EXPECT_FALSE(find(result, "rewards_frame")->isVisible());
    EXPECT_TRUE(find(find(result, "next"), "zi_F")->isVisible());
    step(0.7f);
    EXPECT_TRUE(result->buttonsReady()) << "a lost play's buttons respond after the bounce";
    // Long enough for a won play's stars to have appeared, which takes about 2.3 s, so their
    // absence is not just a matter of timing.
    step(3);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(find(result, "star_armature" + std::to_string(i))->isVisible());
    // The counting label stays at 0 and hidden; a lost play shows its score in zi_score_F instead.
    EXPECT_EQ(text(find(result, "zi_score"), "label"), "0");
    EXPECT_EQ(find(find(result, "award"), "a0")->getOpacity(), 0);
    EXPECT_EQ(text(find(result, "zi_rank"), "label"), std::to_string(result->rank()) + "/");
    // 661600 - 299999 = 361601, the best rank that class 1 can draw.
    EXPECT_GE(result->rank(), 661600 - 299999) << "4000 points is class 1";
    EXPECT_FALSE(logged("dialog of kind 14"));
    EXPECT_FALSE(logged("UI_LotteryDraw----"));
    EXPECT_EQ(profile()->getHistoryLevel(), 5);
}

TEST_F(ResultTest, TheBestScoreIsStampedOnlyWhenItRises)
{
    // One stored best below the new score of 2000 and one above it. With 1000 the profile rises to
    // 2000 and the stamp shows; with 3000 both stay as they were.
    for (int stored : {1000, 3000}) {
        SCOPED_TRACE(stored);
        playLevelFive(2000);
        // Has to be set before showResult, which compares it with the session's best and stores
        // the higher one at once.
        profile()->setHistoryMostHighScore(stored);
        session().mostHighScore = 2000;
        UI_OverGateModeLayer* result = showResult(KGATEMODE_f);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(profile()->getHistoryMostHighScore(), std::max(stored, 2000));
        waitForButtons(result);
        step(0.7f);
        EXPECT_EQ(find(result, "highScore")->isVisible(), stored < 2000);
        // Takes this round's play away before the next round opens its own.
        play->removeFromParent();
    }
}

// nextLevel and openGateGoal are what the session must hold after the tap, for the map to act on.
struct ButtonCase {
    const char* name;
    int mode;
    const char* button;
    int nextLevel;
    int openGateGoal;
};

class ResultButtons : public ResultTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ResultButtons, EachButtonSaysWhatTheMapDoesNext)
{
    const ButtonCase c = GetParam();
    playLevelFive(100);
    // Cleared first, so that a value left by the opening of the play cannot pass for the button's
    // own.
    session().openGateGoal = 0;
    // The mode alone makes this a win or a loss; the score of 100 is the same in all cases.
    UI_OverGateModeLayer* result = showResult(c.mode);
    ASSERT_NE(result, nullptr);
    waitForButtons(result);
    tap(result, c.button);
    EXPECT_EQ(session().nextLevel, c.nextLevel);
    EXPECT_EQ(session().openGateGoal, c.openGateGoal);
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), GAME_TO_MAIN);
}

// nextLevel follows the outcome, 1 for a win and 0 for a loss, whichever button is used.
// openGateGoal depends on both: "next" gives 2 after a win, to open the next level's gates, and 1
// after a loss, to open the same level's again.
INSTANTIATE_TEST_SUITE_P(Cases, ResultButtons,
                         ::testing::Values(ButtonCase{"WonExit", KGATEMODE_s, "exit", 1, 0},
                                           ButtonCase{"LostExit", KGATEMODE_f, "exit", 0, 0},
                                           ButtonCase{"WonRet", KGATEMODE_s, "ret", 1, 1},
                                           ButtonCase{"LostRet", KGATEMODE_f, "ret", 0, 0},
                                           ButtonCase{"WonNext", KGATEMODE_s, "next", 1, 2},
                                           ButtonCase{"LostNext", KGATEMODE_f, "next", 0, 1}),
                         [](const ::testing::TestParamInfo<ButtonCase>& info) { return std::string(info.param.name); });

TEST_F(ResultTest, TheRankTabsSwitchBackAndForth)
{
    playLevelFive(100);
    UI_OverGateModeLayer* result = showResult(KGATEMODE_f);
    ASSERT_NE(result, nullptr);
    waitForButtons(result);
    step(0.6f);  // the rank panels have slid down
    // The names are one apart: rank1 leads to tab 1, which shows f2, and rank2 leads back to tab 0
    // with f1.
    tap(result, "rank1");
    EXPECT_EQ(result->rankTab(), 1);
    EXPECT_FALSE(find(result, "f1")->isVisible());
    EXPECT_TRUE(find(result, "f2")->isVisible());
    tap(result, "rank2");
    EXPECT_EQ(result->rankTab(), 0);
    EXPECT_TRUE(find(result, "f1")->isVisible());
    EXPECT_FALSE(find(result, "f2")->isVisible());
    // Switching tabs must stay on the result screen.
    EXPECT_EQ(loader(), nullptr);
}

TEST_F(ResultTest, TheBackKeyOffersTheExitUnlessAGiftBagIsOpen)
{
    struct ExitCountingHost : NoHostCalls {
        void exitGame() override { ++exits; }
        int exits = 0;
    } host;
    HostBridge::instance().setCalls(&host);
    playLevelFive(100);
    UI_OverGateModeLayer* result = showResult(KGATEMODE_f);
    ASSERT_NE(result, nullptr);
    // Counts the dialogs anew on each call, so that a second one stacked on the first would be
    // seen.
    auto exitDialogs = [result] {
        int n = 0;
        for (ze::Node* child : result->getChildren())
            n += child->getTag() == GiftBagRoll::kExitDialogTag;
        return n;
    };
    session().giftWhere = 5;
    pressBack();
    EXPECT_EQ(exitDialogs(), 0) << "a gift bag is open: only the click";
    session().giftWhere = -1;
    pressBack();
    EXPECT_EQ(exitDialogs(), 1) << "no gift bag on offer: the exit dialog opens";
    // While the exit dialog is up the key is spent.
    session().keyBackOpen = true;
    pressBack();
    EXPECT_EQ(exitDialogs(), 1);
    session().keyBackOpen = false;
    // With this off the key goes to the host's exitGame, so exits rises to 1 while the number of
    // dialogs stays at 1. keyBackOpen had to be cleared before, or this press would be spent as
    // well.
    session().host.backKeyBySelf = false;
    pressBack();
    HostBridge::instance().setCalls(nullptr);
    EXPECT_EQ(host.exits, 1) << "the host's own exit confirmation";
    EXPECT_EQ(exitDialogs(), 1);
    EXPECT_EQ(loader(), nullptr);
}

TEST_F(ResultTest, AWonChallengeFliesItsGoldAndGoesBackToTheChallengeScreen)
{
    setPlayer(5, 5);
    session().host.lotteryOffered = false;  // the lottery after a win would cover "next"
    ASSERT_NE(openPlay({PlayRequest::Challenge, 1}), nullptr);
    session().curScore = 9000;
    // Read before the screen is created, since the 200 gold is paid at that moment.
    const int gold = profile()->getGoldCount();
    UI_OverGateModeLayer* result = showResult(KGATEMODE_s);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->credit().challengeGold, 200) << "the first win of type 1";
    EXPECT_EQ(profile()->getGoldCount(), gold + 200) << "paid before the flight";
    EXPECT_EQ(text(find(result, "zi_gate"), "label"), "2") << "challenge types count from 1 on the card";
    waitForButtons(result);
    step(1.4f);
    ze::Node* award = find(result, "award");
    EXPECT_EQ(find(award, "a0")->getOpacity(), 255);
    EXPECT_EQ(text(award, "label0"), "X200");
    // A challenge has a single reward, so the second place in the award row stays invisible.
    EXPECT_EQ(find(award, "a1")->getOpacity(), 0);
    tap(result, "next");
    ASSERT_NE(loader(), nullptr);
    EXPECT_EQ(loader()->getChangeType(), GAME_TO_CHALLENGE);
    EXPECT_TRUE(logged("next after KGATEMODE_s"));
    // Neither the landing of the gold nor leaving the screen pays a second time.
    EXPECT_EQ(profile()->getGoldCount(), gold + 200);
}
