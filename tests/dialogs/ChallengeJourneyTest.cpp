// Challenge mode's loop through the game binary, the bot playing: the challenge screen, the
// detail panel and its start, the play, the result screen and "next", back on the challenge
// screen. A win on the newest type unlocks the next one (the lock breaks, then its panel opens);
// a loss leaves the types as they were.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../support/BinaryRun.h"
#include "Dialogs/UI_ChallengeLayer.h"
#include "Scene/ScreenRegistry.h"

namespace {

constexpr int kStartGold = 50;

// A returning player past every first-time guide with types 0..newest open and gold, who has
// never won a challenge (each type still pays its full gold).
std::string challengePlayer(int newest, int gold)
{
    return "--set bIsFirstPlayer=true --set bIsFirstPlayer_map=true --set bIsFirstWheel=true"
           " --set bIsFirstPlayer_challenge_process=2 --set bIsFirstPlayer_challengeGame=2 --set bIsFirstPlayer_mapGame=3"
           " --set sMostLargeGate=" +
           std::to_string(newest) + " --set sGoldCount=" + std::to_string(gold);
}

// The button of type on the challenge screen's list (two a row), and its lock.
std::string typeButton(int type)
{
    return "listview/Panel" + std::to_string(type / 2) + "/Button" + std::to_string(type % 2);
}

// Runs of one prepared player opened on the challenge screen with the bot, each from the start
// for a game time of its own: the run that ends at a given moment shows the screen as it was then.
class ChallengeRuns {
public:
    ChallengeRuns(std::string label, std::string player) : m_label(std::move(label)), m_player(std::move(player)) {}

    std::unique_ptr<BinaryRun> runFor(double seconds)
    {
        auto run = std::make_unique<BinaryRun>(m_label + std::to_string(m_runs++));
        run->setProfile(m_player);
        run->run("--open challenge --autoplay --now 2026-03-10T12:00:00", seconds);
        return run;
    }

    // The first game time, to within step, in (from, to] at which a run has logged line (a run
    // longer than one that logged it logs it too); a negative time if none has.
    double firstLogging(const std::string& line, double from, double to, double step)
    {
        if (!runFor(to)->logged(line))
            return -1;
        while (to - from > step) {
            const double middle = (from + to) / 2;
            (runFor(middle)->logged(line) ? to : from) = middle;
        }
        return to;
    }

    // The first run from the moment from on, in steps of a tenth of a second, that ends with the
    // challenge screen up (the loader may still be fading out over it); null if none does within
    // a few seconds. The screen acts on the play's outcome as it is made.
    std::unique_ptr<BinaryRun> challengeScreenBack(double from)
    {
        for (double at = from; at < from + 4; at += 0.1) {
            std::unique_ptr<BinaryRun> run = runFor(at);
            const std::vector<int> screens = run->screens();
            if (std::find(screens.begin(), screens.end(), ScreenTag::Challenge) != screens.end()) {
                m_backAt = at;
                return run;
            }
        }
        return nullptr;
    }
    double backAt() const { return m_backAt; }

private:
    std::string m_label;
    std::string m_player;
    int m_runs = 0;
    double m_backAt = 0;
};

}  // namespace

TEST(ChallengeJourney, TypeZeroWonAndNextUnlocksTypeOneWithTheLockAnimationThenItsPanel)
{
    // Exactly the start's gold: the bot can take no add-time offer, which would cost gold too.
    ChallengeRuns runs("won", challengePlayer(0, kStartGold));
    // The result screen's "next", pressed by the bot, is logged with the outcome.
    const double next = runs.firstLogging("autoplay: challenge 0 won", 0, 150, 0.1);
    ASSERT_GT(next, 0) << "the bot never won type 0";
    std::unique_ptr<BinaryRun> back = runs.challengeScreenBack(next);
    ASSERT_NE(back, nullptr) << "the challenge screen did not come back after next";

    // Back on the screen: type 1 is open and saved so, its lock breaking; its panel waits.
    EXPECT_FALSE(back->logged("autoplay: level")) << "the play was a level's";
    EXPECT_EQ(back->saved("sMostLargeGate"), 1);
    EXPECT_EQ(back->saved("CHALLENGEGATEGOLD00"), 1) << "one paid win on type 0";
    EXPECT_EQ(back->saved("CHALLENGEGATEGOLD01"), 0);
    EXPECT_EQ(back->saved("sGoldCount"), UI_ChallengeLayer::rewardGold(0, 0));
    EXPECT_TRUE(back->find(typeButton(1) + "/lock_challenge_act").shown) << "the lock animation";
    EXPECT_FALSE(back->find(typeButton(1) + "/lock").shown);
    EXPECT_TRUE(back->find(typeButton(2) + "/lock").shown);
    EXPECT_FALSE(back->find("Panel_bg/Button0/label0").shown) << "the panel opens only after the lock has broken";
    // Type 0 has paid once: its button shows the smaller gold of the next win.
    EXPECT_EQ(back->text(typeButton(0) + "/label1"), std::to_string(UI_ChallengeLayer::rewardGold(0, 1)) + ".");

    // Just before the wait is over the panel is still shut (the bot too watches the lock
    // break); after it, type 1's open panel.
    const double opens = runs.backAt() + UI_ChallengeLayer::kUnlockSeconds;
    EXPECT_FALSE(runs.runFor(opens - 0.2)->find("Panel_bg/Button0/label0").shown);
    std::unique_ptr<BinaryRun> panel = runs.runFor(opens + 0.2);
    ASSERT_EQ(panel->screens(), std::vector<int>{ScreenTag::Challenge});
    EXPECT_TRUE(panel->find("Panel_bg/Button0/label0").shown);
    EXPECT_EQ(panel->text("Panel_bg/Button0/label0"), std::to_string(UI_ChallengeLayer::targetScore(1)) + "/");
    EXPECT_TRUE(panel->find("Panel_bg/sure").shown) << "an open type's panel offers the start";
    EXPECT_FALSE(panel->find("Panel_bg/title_N").shown);
}

TEST(ChallengeJourney, ALostTypeStaysTheNewestAndUnlocksNothing)
{
    // Type 5's target is beyond the bot's score. With no gold left after the start the bot
    // cannot start again, so the screen it comes back to stays up for it to leave.
    ChallengeRuns runs("lost", challengePlayer(5, kStartGold));
    const double next = runs.firstLogging("autoplay: challenge 5 lost", 0, 150, 0.1);
    ASSERT_GT(next, 0) << "the bot never finished type 5";
    std::unique_ptr<BinaryRun> back = runs.challengeScreenBack(next);
    ASSERT_NE(back, nullptr) << "the challenge screen did not come back after next";

    EXPECT_EQ(back->saved("sMostLargeGate"), 5);
    EXPECT_EQ(back->saved("CHALLENGEGATEGOLD05"), 0);
    EXPECT_EQ(back->saved("sGoldCount"), 0) << "the start paid, nothing won";
    EXPECT_EQ(back->named("lock_challenge_act"), 0);
    EXPECT_TRUE(back->find(typeButton(6) + "/lock").shown);
    EXPECT_FALSE(back->find(typeButton(5) + "/lock").shown);
    // A lost play's "next" is a retry: the same type's panel opens again.
    EXPECT_TRUE(back->find("Panel_bg/Button0/label0").shown);
    EXPECT_EQ(back->text("Panel_bg/Button0/label0"), std::to_string(UI_ChallengeLayer::targetScore(5)) + "/");
}
