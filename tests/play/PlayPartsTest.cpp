#include "PlayFixture.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GoalPanel.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "Scene/PropBar.h"
#include "Scene/SwapInput.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace {

// The play scene as its parts see it, with no board yet: a bare layer and a count of what the
// parts asked of it.
class StandInHost : public PlayHost {
public:
    ze::Node* playNode() override { return m_node.get(); }
    GameBox* board() override { return nullptr; }
    void pauseGame() override { ++pauses; }
    void resumeGame() override { ++resumes; }
    void clearHintLayer() override { ++hintClears; }
    void shakeClock() override { ++clockShakes; }

    int pauses = 0;
    int resumes = 0;
    int hintClears = 0;
    int clockShakes = 0;

private:
    ze::RefPtr<ze::Node> m_node = ze::Node::create();
};

// The environment of a play (resources, profile, none back-end) without a play scene.
class PlayPartsTest : public PlayFixture {
protected:
    // A node holding empty children named pattern % 0..count-1, as the layouts' panels.
    ze::Node* panels(const char* pattern, int count)
    {
        ze::Node* holder = ze::Node::create();
        for (int i = 0; i < count; ++i) {
            ze::Node* panel = ze::Node::create();
            panel->setName(PlayNodes::format(pattern, i));
            holder->addChild(panel);
        }
        m_root->addChild(holder);
        return holder;
    }
    ze::Node* layer()
    {
        ze::Node* node = ze::Node::create();
        m_root->addChild(node);
        return node;
    }

    StandInHost host;

private:
    ze::RefPtr<ze::Node> m_root = ze::Node::create();
};

}  // namespace

// The prop bar needs nothing of the scene but the host: it arms a challenge prop, refuses a
// second one while the first is armed, gives the first back, and without a shop lets the play go on.
TEST_F(PlayPartsTest, ThePropBarWorksThroughItsHostAlone)
{
    session().curMode = CurMode_challenge;
    PropBar bar(host);
    bar.attach(panels("panel%d", PropBar::kSlotCount), layer(), layer(), layer());
    bar.initProps();
    AllUserData* profile = PublicApi::GetInstance()->getUserData();

    bar.propsChallenge(1);
    EXPECT_EQ(bar.mode(), PropMode::RowClearer);
    EXPECT_GT(bar.overlay()->getChildrenCount(), 0u);
    EXPECT_FLOAT_EQ(bar.propButton(1)->getScale(), PropBar::kPressScale);
    bar.propsChallenge(2);
    EXPECT_EQ(bar.mode(), PropMode::RowClearer) << "one prop at a time";
    bar.useOnTile(PlayFixture::cell(3, 3));
    EXPECT_EQ(bar.mode(), PropMode::RowClearer) << "no board: the tap waits for one";

    const int stock = profile->allProps[5];
    bar.propsChallenge(1);
    EXPECT_EQ(bar.mode(), PropMode::None);
    EXPECT_EQ(profile->allProps[5], stock + 1) << "a disarmed prop is given back";
    EXPECT_EQ(bar.overlay()->getChildrenCount(), 0u);

    PublicApi::GetInstance()->setUnavailable(LAYER_BUY, true);
    bar.addBuy(6);
    PublicApi::GetInstance()->setUnavailable(LAYER_BUY, false);
    EXPECT_EQ(host.pauses, 1);
    EXPECT_EQ(host.resumes, 1) << "no shop dialog: the play goes on";
    session().curMode = CurMode_gate;
}

// Before the board exists, touches are refused and a goal counts without starting the award.
TEST_F(PlayPartsTest, SwapsAndGoalsWaitForTheBoard)
{
    session().curMode = CurMode_gate;
    PropBar bar(host);
    SwapInput swap(host, bar);
    EXPECT_FALSE(swap.touchBegan(PlayFixture::cell(2, 2)));
    swap.touchMoved(PlayFixture::cell(3, 2));
    EXPECT_FALSE(swap.fireSelectedCombo());
    EXPECT_FALSE(swap.isFruitMoving());
    EXPECT_EQ(host.hintClears, 0);

    session().goalSum = 1;
    session().goalValue[0][0] = 1;
    session().goalValue[0][1] = 1;
    session().goalValue[0][2] = 0;
    GoalPanel goals(host);
    goals.attach(panels("panel%d", GoalPanel::kMaxGoals), layer());
    goals.initPanel();
    goals.initProgress();
    EXPECT_EQ(goals.updatePanel(static_cast<TileType>(1), 1), 1);
    EXPECT_EQ(session().goalValue[0][2], 1);
    EXPECT_EQ(goals.updatePanel(static_cast<TileType>(1), 1), 0) << "a met goal counts no more";
}
