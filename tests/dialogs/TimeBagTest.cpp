// The time bag over a real play whose clock runs out: drawn above every layer of the play, and
// the seconds of a paid bag reach a play however late the payment is answered.
#include "../support/GameFixture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/TimeBagSeconds.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/ShopLedger.h"
#include "Dialogs/UI_GiftLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Host/HostBridge.h"
#include "Host/HostCallsIn.h"
#include "Host/NoHostCalls.h"
#include "Scene/GameBox.h"
#include "Scene/GameScene.h"
#include "Scene/PlayLauncher.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"

namespace {

namespace fs = std::filesystem;
constexpr int kTimeBagFeedId = 2;  // the paid time bag at a price of 12

class RecordingHost : public NoHostCalls {
public:
    void payGold(int feedId) override { charged.push_back(feedId); }
    std::vector<int> charged;
};

// Plays in a running scene on the none back-end with a fresh profile past the guides, the host
// bridge and the shop's ledger started on the test's data folder, and the last-chance gift-bag
// roll always offering the paid time bag.
class TimeBagTest : public GameFixture {
protected:
    TimeBagTest() : GameFixture({"timebag", 7}) {}

    void SetUp() override
    {
        GameFixture::SetUp();
        AllUserData* user = profile();
        user->setIsFirstPlayer_map(true);
        user->setIsFirstPlayer_mapGame(3);
        user->setIsFirstPlayer_challengeGame(2);
        user->saveData();

        session().host.ratesOn = 1;
        for (auto& rates : session().host.giftRates)
            for (auto& rate : rates)
                rate = 0;
        session().host.giftRates[GiftBagRoll::kWhereTimeBag][1] = 100;
        session().host.giftPrice[GiftBagRoll::kWhereTimeBag] = 12;
        HostBridge::instance().setCalls(&host);
        startBridge();

        m_scene = runNewScene();
        ze::Director::getInstance()->mainLoop(0);
    }

    void TearDown() override
    {
        HostBridge::instance().stop();
        HostBridge::instance().setCalls(nullptr);
        GameFixture::TearDown();
        session().reset();
    }

    void startBridge()
    {
        HostBridge::instance().start(*profile(), *ze::UserDefault::getInstance(), dataDir() + "/",
                                     ze::Director::getInstance()->getScheduler());
        ShopLedger::install();
    }
    // The process ends without saving anything more and starts again from what is on disk.
    void restart()
    {
        HostBridge::instance().stop();
        ze::UserDefault::getInstance()->reload(dataDir());
        profile()->loadData();
        startBridge();
    }

    // A level play whose clock runs.
    GameScene* openPlay()
    {
        armPlay({PlayRequest::Level, 5});
        GameScene* play = GameScene::create();
        if (!play)
            return nullptr;
        m_scene->addChild(play, 0, GameScene::kLayerTag);
        frame();
        play->setGiftBagState(1);
        play->box()->gateGoalShown = true;
        play->box()->isStarted = true;
        step(1);
        return play;
    }
    // The clock a few frames before zero, where a play makes its last-chance offers, and one frame.
    void runOutClock(GameScene* play)
    {
        play->box()->clock.elapsed = 60.95f;
        frame();
    }
    static UI_GiftLayer* timeBag(GameScene* play)
    {
        for (ze::Node* child : play->getChildren())
            if (auto* gift = dynamic_cast<UI_GiftLayer*>(child))
                return gift;
        return nullptr;
    }

    void tap(ze::Node* parent, const char* name)
    {
        ze::Node* node = DialogNodes::find(parent, name);
        ASSERT_NE(node, nullptr) << name;
        const ze::Size size = node->getContentSize();
        const ze::Vec2 at = node->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
        tapScreen(at);
        frame();
    }
    // The seconds owed as a restart would read them.
    int savedOwed() const { return ze::UserDefault(dataDir()).getIntegerForKey(TimeBagSeconds::kKey, -1); }
    int savedProp(int id) const { return ze::UserDefault(dataDir()).getIntegerForKey(AllUserData::propKey(id).c_str(), -1); }

    RecordingHost host;
    ze::Scene* m_scene = nullptr;
};

// The offer waits for an answer over a paused play: nothing of the play (effects, hints, goals,
// props, story, its dialog layer) may draw over it or take its touches.
TEST_F(TimeBagTest, TheTimeBagIsAboveEveryLayerOfThePlay)
{
    GameScene* play = openPlay();
    ASSERT_NE(play, nullptr);
    runOutClock(play);
    UI_GiftLayer* gift = timeBag(play);
    ASSERT_NE(gift, nullptr);
    ASSERT_TRUE(gift->isTimeBag());
    for (ze::Node* child : play->getChildren()) {
        if (child == gift || child->getLocalZOrder() >= 100000)  // the bars beside a narrow screen
            continue;
        EXPECT_LT(child->getLocalZOrder(), gift->getLocalZOrder()) << child->getName();
    }
    EXPECT_GT(gift->getLocalZOrder(), play->getDialogLayer()->getLocalZOrder());
    EXPECT_EQ(GiftBagRoll::giftDialogZOrderOn(play), gift->getLocalZOrder());
    EXPECT_EQ(GiftBagRoll::giftDialogZOrderOn(m_scene), GiftBagRoll::kGiftDialogZOrder) << "other screens";
}

// However the play of a paid time bag is gone when the payment is approved, the bag's props are
// credited then and its 40 s wait, saved, for the next play's clock to run out; they are given
// once, before that play's own last-chance offer, which is still made the time after.
TEST_F(TimeBagTest, ALatePaymentGivesItsSecondsToTheNextPlayOnce)
{
    struct Case {
        const char* name;
        std::function<void(GameScene*)> beforeAnswer;
    };
    const Case cases[] = {
        {"the play ended", [](GameScene* play) { play->removeFromParent(); }},
        {"the game restarted",
         [this](GameScene* play) {
             play->removeFromParent();
             restart();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameScene* play = openPlay();
        ASSERT_NE(play, nullptr);
        runOutClock(play);
        ze::Node* gift = timeBag(play);
        ASSERT_NE(gift, nullptr);
        host.charged.clear();
        tap(gift, "start");
        ASSERT_EQ(host.charged, std::vector<int>{kTimeBagFeedId});
        tap(gift, "exit");
        ASSERT_EQ(timeBag(play), nullptr);
        const int props2 = profile()->allProps[2];
        c.beforeAnswer(play);
        payOK(kTimeBagFeedId);
        frame();
        EXPECT_EQ(savedProp(2), props2 + 10);
        EXPECT_EQ(savedOwed(), 40);

        GameScene* next = openPlay();
        ASSERT_NE(next, nullptr);
        runOutClock(next);
        EXPECT_NEAR(next->box()->clock.elapsed, 60.95f + kFrame - 40, 0.01f);
        EXPECT_EQ(timeBag(next), nullptr) << "the owed seconds come instead of an offer";
        EXPECT_EQ(savedOwed(), 0);
        runOutClock(next);
        EXPECT_NE(timeBag(next), nullptr) << "the last-chance offer is made the next time";
        EXPECT_FLOAT_EQ(next->box()->clock.elapsed, 60.95f + kFrame) << "nothing given twice";
        next->removeFromParent();
        frame();
    }
}

// Answered while its play still runs, by the open bag or after it closed, a time bag adds its
// seconds to that play at once and leaves nothing owed.
TEST_F(TimeBagTest, AnAnswerWhileThePlayRunsAddsTheSecondsThereAndOwesNothing)
{
    for (bool closedFirst : {false, true}) {
        SCOPED_TRACE(closedFirst ? "closed before the answer" : "answered while open");
        GameScene* play = openPlay();
        ASSERT_NE(play, nullptr);
        runOutClock(play);
        ze::Node* gift = timeBag(play);
        ASSERT_NE(gift, nullptr);
        tap(gift, "start");
        if (closedFirst)
            tap(gift, "exit");
        play->pauseGame();
        const float elapsed = play->box()->clock.elapsed;
        payOK(kTimeBagFeedId);
        frame();
        EXPECT_FLOAT_EQ(play->box()->clock.elapsed, elapsed - 40);
        EXPECT_EQ(savedOwed(), 0);
        EXPECT_EQ(timeBag(play), nullptr);
        play->removeFromParent();
        frame();
    }
}

TEST(TimeBagSecondsTest, OwedSecondsAddUpStayInRangeAndAreTakenOnce)
{
    const std::string folder = (fs::temp_directory_path() / ("zestrel-owed-" + std::to_string(::getpid()))).string();
    fs::create_directories(folder);
    ze::UserDefault::getInstance()->reload(folder);
    EXPECT_EQ(TimeBagSeconds::take(), 0);
    TimeBagSeconds::owe(40);
    TimeBagSeconds::owe(10);
    TimeBagSeconds::owe(-5);
    EXPECT_EQ(TimeBagSeconds::owed(), 50);
    EXPECT_EQ(TimeBagSeconds::take(), 50);
    EXPECT_EQ(TimeBagSeconds::take(), 0);
    EXPECT_EQ(ze::UserDefault(folder).getIntegerForKey(TimeBagSeconds::kKey, -1), 0) << "the taking is saved";
    TimeBagSeconds::owe(TimeBagSeconds::kMaxOwed);
    TimeBagSeconds::owe(40);
    EXPECT_EQ(TimeBagSeconds::owed(), TimeBagSeconds::kMaxOwed);
    ze::UserDefault::getInstance()->setIntegerForKey(TimeBagSeconds::kKey, -7);  // a damaged store
    EXPECT_EQ(TimeBagSeconds::take(), 0);
    TimeBagSeconds::owe(40);
    EXPECT_EQ(TimeBagSeconds::take(), 40);
    fs::remove_all(folder);
}

}  // namespace
