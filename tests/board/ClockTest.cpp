#include <cmath>
#include <filesystem>
#include <unistd.h>

#include "BoardFixture.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A quiet board with one move left (so settling neither clears nor reshuffles it).
Rows boardWithOneMove()
{
    return withSevens({{0, 0}, {1, 0}, {3, 0}});
}

class ClockTest : public BoardFixture {
protected:
    void SetUp() override
    {
        BoardFixture::SetUp();
        // The clock saves the profile at tutorial steps: keep it out of the user's folder.
        m_dataDir = std::filesystem::temp_directory_path() / ("zestrel-clock-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dataDir);
        ze::FileUtils::getInstance()->setWritablePath(m_dataDir.string());
        ze::UserDefault::getInstance()->reload(m_dataDir.string());
        load(boardWithOneMove());
        box->isStarted = true;
        session().curScore = 0;
    }
    void TearDown() override
    {
        ze::Director::getInstance()->getEventDispatcher()->setEnabled(true);
        BoardFixture::TearDown();
        std::filesystem::remove_all(m_dataDir);
    }

    // Runs the board's per-frame step and the engine's actions for whole frames.
    void play(float seconds)
    {
        ze::ActionManager* actions = ze::Director::getInstance()->getActionManager();
        for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) {
            if (scene->isUpdating())
                box->update(kFrame);
            actions->update(kFrame);
        }
    }
    int count(std::string_view type) const { return static_cast<int>(scene->eventsOfType(type).size()); }

    std::filesystem::path m_dataDir;
};

}  // namespace

TEST_F(ClockTest, LabelAndShareFollowElapsedAndBonusTime)
{
    struct Case {
        float elapsed, bonus;
        const char* label;
        float percent;
    };
    const Case cases[] = {
        {0, 0, "61", 61.0f / 60 * 100}, {0.5f, 0, "60", 60.5f / 60 * 100}, {40, 5, "26", 40},
        {60.5f, 0, "0", 0.5f / 60 * 100}, {70, 0, "0", 0},
    };
    for (const Case& c : cases) {
        box->clock.elapsed = c.elapsed;
        box->clock.bonusTime = c.bonus;
        box->updateTimerLabel(0);
        EXPECT_EQ(scene->timerText(), c.label) << c.elapsed << "+" << c.bonus;
        EXPECT_NEAR(box->remainingPercent(), c.percent, 1e-3) << c.elapsed << "+" << c.bonus;
    }
}

TEST_F(ClockTest, LastTenSecondsLoopStartsAtNineAndStopsWhenTimeIsAdded)
{
    box->clock.elapsed = 50.9f;  // the label shows 9 once elapsed passes 51
    play(0.05f);
    EXPECT_FALSE(box->clock.isCountdownPlaying());
    play(0.1f);
    EXPECT_EQ(scene->timerText(), "9");
    EXPECT_TRUE(box->clock.isCountdownPlaying());
    box->clock.elapsed -= 5;  // the add-time dialog gives time back
    play(kFrame);
    EXPECT_FALSE(box->clock.isCountdownPlaying());
}

TEST_F(ClockTest, ALostPlayEndsByTheClockWithOneDeclinedOffer)
{
    box->clock.elapsed = 58;
    play(4);
    // The only offer is made once when the clock is nearly out; declined, it is not repeated.
    EXPECT_EQ(count("addTimeCallback"), 1);
    EXPECT_EQ(box->clock.offer(0), TimeOffer::Open);
    EXPECT_TRUE(box->isGameOver);
    EXPECT_EQ(scene->timerText(), "0");
    EXPECT_EQ(count("updateSmallGirl"), 1) << "the lost play reaches its result";
    EXPECT_EQ(count("stopUpdating"), 1);
    EXPECT_TRUE(ze::Director::getInstance()->getEventDispatcher()->isEnabled()) << "the result screen takes touches";
}

TEST_F(ClockTest, TheLastChanceGiftBagComesBeforeTheAddTimeOffer)
{
    scene->setLastChanceState(LastChanceBag::NotRolled);
    box->clock.elapsed = 60.99f;
    play(kFrame);
    EXPECT_EQ(count("initGiftBag1"), 1);
    EXPECT_EQ(count("addTimeCallback"), 0);
}

TEST_F(ClockTest, AChallengeIsWonOnlyAboveItsTarget)
{
    struct Case {
        int type;
        float score;
        bool won;
    };
    const Case cases[] = {{2, 12001, true}, {2, 12000, false}, {0, 5001, true}, {3, 16999, false}};
    for (const Case& c : cases) {
        session().curMode = CurMode_challenge;
        session().curChallengeType = c.type;
        session().curScore = c.score;
        scene->clearEvents();
        box->createGameOver();
        EXPECT_EQ(count("updateSmallGirl"), c.won ? 0 : 1) << c.type << " " << c.score;
        EXPECT_EQ(count("propsRemoveColorBg"), 1);
    }
    session().curMode = CurMode_gate;
}

TEST_F(ClockTest, AwardTimeTurnsTheRemainingSecondsIntoComboTiles)
{
    // 12.5 s left: thirteen stars, each on its own cell, each taking one second from the clock.
    box->clock.elapsed = 48.5f;
    box->clock.setAward(AwardTime::StarsDue);
    box->glasttime = 1;
    std::vector<double> draws;
    for (int i = 0; i < 13; ++i) {
        draws.push_back((i % 8 + 0.5) / 8);   // column
        draws.push_back((i / 8 + 3.5) / 9);   // row 3 or 4
        draws.push_back(i % 2 ? 0.9 : 0.1);   // row clearer or column clearer
    }
    setRandom(draws);
    box->update(kFrame);
    EXPECT_EQ(count("stopUpdating"), 1);
    EXPECT_EQ(scene->awardEffects().size(), 13u);

    // The stars land one after another; before the combos fire every one has made its tile.
    RecordingBoardScene::advance(2.5f);
    int combos = 0;
    for (const auto& tile : box->tiles)
        combos += tile->comboType != COMBO_NONE;
    EXPECT_EQ(combos, 13);
    EXPECT_EQ(scene->timerText(), "0");
    EXPECT_NEAR(box->clock.elapsed, 48.5f + kFrame + 13, 1e-3);  // the starting frame still ran the clock

    RecordingBoardScene::advance(0.2f);
    EXPECT_EQ(box->clock.award(), AwardTime::StarCombos) << "the combos fire 1.4 s after the last star set off";
    EXPECT_EQ(count("boxUpdate"), 1);
    RecordingBoardScene::advance(2.5f);
    EXPECT_EQ(box->clock.award(), AwardTime::NextRound);
}
