#include "DialogFixture.h"

#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "Dialogs/ResultCredit.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Scene/GameScene.h"
#include "Scene/LoadScene.h"
#include "Scene/MapScene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollView.h"

namespace {

// The whole loop of level mode through the real screens and the touch path: the map, its gates
// dialog, the play, the result screen and back to the map.
class JourneyTest : public DialogFixture {
protected:
    // From the map: picks level's button, starts it from the gates dialog and waits for the play.
    void playFromMap(int level)
    {
        ASSERT_NE(map, nullptr);
        ze::Node* button = map->getLevelButton(level - 1);
        map->getScrollView()->setInnerContainerPosition(ze::Vec2(0, 480 - button->getPosition().y));
        tapScreen(button->convertToWorldSpaceAR(ze::Vec2()));
        step(0.3f);
        ze::Node* gates = map->getChildByTag(UI_GatesLayer::kTag);
        ASSERT_NE(gates, nullptr);
        tap(gates, "sure");
        step(1.6f);
        finishChange();
        ASSERT_NE(play, nullptr);
        ASSERT_EQ(map, nullptr);
    }
    // Ends the play as the board does when its clock runs out, won or lost, and waits until the
    // result screen's buttons respond.
    UI_OverGateModeLayer* endPlay(bool won)
    {
        board()->gAwardtime = won ? 0 : -1;
        board()->isGameOver = true;
        board()->createGameOver();
        UI_OverGateModeLayer* result = nullptr;
        for (int i = 0; i < 600 && !(result && result->buttonsReady()); ++i) {
            frame();
            result = dynamic_cast<UI_OverGateModeLayer*>(dialogLayer()->getChildByTag(UI_OverGateModeLayer::kTag));
        }
        return result;
    }
    // Presses button on the result screen and lets the map open.
    void leaveBy(UI_OverGateModeLayer* result, const char* button)
    {
        tap(result, button);
        finishChange();
    }
};

}  // namespace

TEST_F(JourneyTest, LevelOneWonAndNextOpensLevelTwosGates)
{
    setPlayer(1, 1);
    profile()->setGoldCount(0);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        profile()->allProps[key] = 0;
    profile()->saveData();
    ASSERT_NE(openMap(), nullptr);
    playFromMap(1);
    const LevelStruct record = session().curLevelData;
    const int heartsAfterStart = 25 - record.energyConsumption;
    EXPECT_EQ(profile()->getHeartCount(), heartsAfterStart);

    UI_OverGateModeLayer* result = endPlay(true);
    ASSERT_NE(result, nullptr);
    EXPECT_TRUE(result->won());
    leaveBy(result, "next");
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(play, nullptr);
    // The marker walks to level 2 (1.2 s), then its gates dialog opens.
    step(1.4f);
    ze::Node* gates = map->getChildByTag(UI_GatesLayer::kTag);
    ASSERT_NE(gates, nullptr);
    EXPECT_EQ(text(gates, "label"), ".2/");
    EXPECT_EQ(session().curLevel, 2);
    EXPECT_EQ(session().curLevelData.id, 2);

    // What was saved: the next level current and unlocked, the rewards of level 1 paid once.
    int gold = 0, hearts = heartsAfterStart;
    std::vector<int> props(AllUserData::kPropCount, 0);
    for (size_t i = 0; i < record.detailedReward.size(); ++i) {
        const int id = record.detailedReward[i], count = record.bonusAmount[i];
        if (id == 3)
            gold += count;
        else if (id == 1)
            hearts += count;
        else if (ResultCredit::rewardProp(id) >= 0)
            props[static_cast<size_t>(ResultCredit::rewardProp(id))] += count;
    }
    EXPECT_GT(gold, 0) << "level 1 pays gold";
    reloadProfile();
    EXPECT_EQ(profile()->getCurLevel(), 2);
    EXPECT_EQ(profile()->getHistoryLevel(), 2);
    EXPECT_EQ(profile()->getGoldCount(), gold);
    EXPECT_EQ(profile()->getHeartCount(), hearts);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        EXPECT_EQ(profile()->allProps[key], props[static_cast<size_t>(key)]) << "prop " << key;
}

struct LostCase {
    const char* name;
    const char* button;
    bool gatesAgain;
};

class LostJourney : public JourneyTest, public ::testing::WithParamInterface<LostCase> {};

TEST_P(LostJourney, ALostLevelGoesBackToTheSameLevel)
{
    const LostCase c = GetParam();
    setPlayer(3, 3);
    ASSERT_NE(openMap(), nullptr);
    playFromMap(3);
    const int hearts = profile()->getHeartCount();
    UI_OverGateModeLayer* result = endPlay(false);
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->won());
    leaveBy(result, c.button);
    ASSERT_NE(map, nullptr);
    step(1.4f);
    ze::Node* gates = map->getChildByTag(UI_GatesLayer::kTag);
    EXPECT_EQ(gates != nullptr, c.gatesAgain);
    if (gates) {
        EXPECT_EQ(text(gates, "label"), ".3/");
        EXPECT_EQ(text(gates, "heart_label"), std::to_string(session().curLevelData.energyConsumption));
    }
    EXPECT_EQ(session().curLevel, 3);
    reloadProfile();
    EXPECT_EQ(profile()->getCurLevel(), 3);
    EXPECT_EQ(profile()->getHistoryLevel(), 3);
    EXPECT_EQ(profile()->getHeartCount(), hearts) << "a lost play pays nothing back";
}

// On a loss "next" wears the Retry face and "ret" the Map face.
INSTANTIATE_TEST_SUITE_P(Cases, LostJourney,
                         ::testing::Values(LostCase{"Retry", "next", true}, LostCase{"BackToTheMap", "ret", false},
                                           LostCase{"Exit", "exit", false}),
                         [](const ::testing::TestParamInfo<LostCase>& info) { return std::string(info.param.name); });
