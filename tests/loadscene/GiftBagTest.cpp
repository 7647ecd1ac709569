/*
 * Tests how a gift bag is chosen at a given moment of the game and what happens when none is.
 * initGiftBag draws one number per bag until a draw falls under that bag's rate; updateGiftBag
 * goes on after a dialog has closed. The rates and draws are fixed beforehand, and the number of
 * draws used tells how many bags were rolled. Results are read from the session, the children of
 * the recording screen and the calls it noted. The session keeps its values from case to case, so
 * the loops reset what they check.
 */
#include "LoadSceneFixture.h"

namespace {

// A screen that records what the roll asks of it.
class RecordingHost : public ze::Layer, public GiftBagHost {
public:
    static RecordingHost* create() { return ze::createAndInit<RecordingHost>(); }

    // Each override notes its name and argument, so comparing the lists checks the order of the
    // calls as well.
    void initGold() override { calls.push_back("initGold"); }
    void addLotteryDraw() override { calls.push_back("addLotteryDraw"); }
    void setGiftBagState(int state) override { calls.push_back("setGiftBagState " + std::to_string(state)); }
    void updateProps() override { calls.push_back("updateProps"); }
    void setLastChanceState(int state) override { calls.push_back("setLastChanceState " + std::to_string(state)); }
    void resumeGame() override { calls.push_back("resumeGame"); }

    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

// What each moment does when no bag is shown, apart from the back-key moments (exit dialog).
Calls fallbackOf(int where)
{
    // Moments 1 to 4 end in the default branch, as do 9 and 10, whose fall-back shows as an exit
    // dialog and not as a call on the screen.
    switch (where) {
    case 5:
    case 6: return {"setGiftBagState 1"};
    case 7:
    case 8: return {"addLotteryDraw"};
    // The order matters: the state is set before the game resumes.
    case 14: return {"setLastChanceState 1", "resumeGame"};
    default: return {};
    }
}

class GiftBagTest : public LoadSceneTest {
protected:
    void SetUp() override
    {
        // The base class comes first, because m_scene is used right after it.
        LoadSceneTest::SetUp();
        host = RecordingHost::create();
        m_scene->addChild(host);
    }

    // Rates are percentages and a draw must be smaller to win: with 30, a draw of 0.29 wins and
    // 0.3 loses. allFlag is the switch over all offers, and 1 is its only enabling value.
    void setRates(int where, int bag0, int bag1, int bag2, int allFlag = 1)
    {
        std::atomic<int>* rates = session().host.giftBagRates(where);
        rates[0] = bag0;
        rates[1] = bag1;
        rates[2] = bag2;
        session().host.ratesOn = allFlag;
    }

    // A bag was offered at where: its dialog is open on the host with the where-code in
    // giftWhere, or, while this build has no gift dialog, the offer is logged and the
    // moment carries on as though no bag had won.
    void expectOffered(int where, int bag)
    {
        EXPECT_EQ(session().giftBagType, bag);
        if (ze::Node* gift = giftDialog()) {
            EXPECT_EQ(gift->getLocalZOrder(), LoadScene::kGiftDialogZOrder);
            EXPECT_EQ(session().giftWhere, where);
            // While the dialog is open the moment has to wait, so nothing may have been called
            // yet.
            EXPECT_TRUE(host->calls.empty());
        } else {
            const std::string line =
                "gift bag " + std::to_string(bag) + " won at moment " + std::to_string(where) + " but no gift dialog";
            EXPECT_NE(logText().find(line), std::string::npos) << logText();
            EXPECT_EQ(session().giftWhere, -1);
            if (where != 9 && where != 10) {
                EXPECT_EQ(host->calls, fallbackOf(where));
            }
        }
    }

    ze::Node* giftDialog() const
    {
        // The dialog is recognised by its z-order alone, so no other child of the screen may use
        // that value.
        for (ze::Node* child : host->getChildren())
            if (child->getLocalZOrder() == LoadScene::kGiftDialogZOrder)
                return child;
        return nullptr;
    }

    // The back-key fall-back: the exit dialog at z-order 8, tag 111, at the origin, or, while this
    // build has no exit dialog, the back key made usable again.
    void expectExitDialog()
    {
        if (ze::Node* exit = host->getChildByTag(LoadScene::kExitDialogTag)) {
            EXPECT_EQ(exit->getLocalZOrder(), LoadScene::kExitDialogZOrder);
            EXPECT_EQ(exit->getPosition(), ze::Vec2(0, 0));
            EXPECT_TRUE(session().keyBackOpen);
        } else {
            EXPECT_FALSE(session().keyBackOpen);
        }
    }

    // Owned by the scene; this is a plain pointer for the tests.
    RecordingHost* host = nullptr;
};

}  // namespace

TEST_F(GiftBagTest, WithTheDefaultHostSettingsEveryMomentGoesStraightToItsFallback)
{
    // Rates 100 % but the host's switch is off: no bag is ever offered.
    for (int where : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 14}) {
        SCOPED_TRACE(where);
        host->calls.clear();
        session().keyBackOpen = true;  // as the back key leaves it
        // A draw of 0 is under any rate above 0, so nothing but the switch can hold the bags back.
        ze::SequenceRandom& draws = setDraws({0, 0, 0});
        LoadScene::initGiftBag(host, where);

        // The draws are used up even with the offers switched off. Moment 14 rolls two bags, the
        // others here three.
        EXPECT_EQ(draws.used(), where == 14 ? 2u : 3u);
        EXPECT_EQ(session().giftWhere, -1);
        EXPECT_EQ(giftDialog(), nullptr);
        EXPECT_EQ(host->calls, fallbackOf(where));
        if (where == 9 || where == 10) {
            expectExitDialog();
        }
    }
}

TEST_F(GiftBagTest, TheFirstBagWhoseDrawIsUnderItsRateIsOffered)
{
    struct Case {
        const char* name;
        int where;
        int rates[3];
        std::vector<double> draws;
        int bag;  // -1: none wins
        size_t drawsUsed;
    };
    // In the first case 0.2 is not under 10 %, but 0.3 is under 50 %, so bag 1 wins and the third
    // draw is never made. At moment 14 the third bag's 100 % does not help, as that bag is not
    // rolled, and a draw of 0 against a rate of 0 loses.
    const Case cases[] = {
        {"second bag wins at the start of a level", 5, {10, 50, 100}, {0.2, 0.3}, 1, 2},
        {"first bag wins on the map", 1, {30, 0, 0}, {0.29}, 0, 1},
        {"a draw equal to the rate loses", 7, {30, 30, 30}, {0.3, 0.3, 0.3}, -1, 3},
        {"the last bag wins after the result", 8, {0, 0, 100}, {0.5, 0.5, 0.999}, 2, 3},
        {"the time bag rolls two bags only", 14, {0, 0, 100}, {0, 0, 0}, -1, 2},
        {"the time bag's second bag", 14, {0, 40, 0}, {0.1, 0.1}, 1, 2},
        {"back key on the title", 9, {100, 100, 100}, {0.999}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->calls.clear();
        // The previous case's offer is closed: each case starts with no gift dialog open.
        if (ze::Node* gift = giftDialog())
            gift->removeFromParent();
        // An offer from the previous case may have left its code here, which would fail the checks
        // for a case without a winner.
        session().giftWhere = -1;
        setRates(c.where, c.rates[0], c.rates[1], c.rates[2]);
        ze::SequenceRandom& draws = setDraws(c.draws);
        LoadScene::initGiftBag(host, c.where);

        EXPECT_EQ(draws.used(), c.drawsUsed);
        if (c.bag >= 0) {
            expectOffered(c.where, c.bag);
        } else {
            EXPECT_EQ(session().giftWhere, -1);
            EXPECT_EQ(host->calls, fallbackOf(c.where));
        }
    }
}

TEST_F(GiftBagTest, OnlyASwitchOfExactlyOneEnablesTheOffers)
{
    // With full rates and draws of 0 each bag would win, so the 2 is all that stops them: the
    // switch is compared with 1, not merely tested for being non-zero.
    setRates(5, 100, 100, 100, 2);
    setDraws({0, 0, 0});
    LoadScene::initGiftBag(host, 5);
    EXPECT_EQ(host->calls, fallbackOf(5));
    EXPECT_EQ(session().giftWhere, -1);
}

TEST_F(GiftBagTest, ClosingAGiftDialogRollsTheRemainingBagsThenCarriesOn)
{
    struct Case {
        const char* name;
        int where;
        int firstBag;
        size_t drawsUsed;
        Calls calls;
    };
    // firstBag is the number of bags already dealt with, so 3 - firstBag draws remain: two after
    // 1, one after 2, none after 3. Moment 14 makes no draw at all and updates the props before
    // the play resumes.
    const Case cases[] = {
        {"play start, neither remaining bag wins", 5, 1, 2, {"setGiftBagState 1"}},
        {"challenge play start after the last bag", 6, 3, 0, {"setGiftBagState 1"}},
        {"level won", 7, 2, 1, {"addLotteryDraw"}},
        {"map refreshes its gold", 1, 1, 2, {"initGold"}},
        {"challenge screen refreshes its gold", 2, 2, 1, {"initGold"}},
        {"challenge detail refreshes its gold", 4, 1, 2, {"initGold"}},
        {"title opening", 0, 1, 2, {}},
        {"time bag: no second roll, the play resumes", 14, 1, 0,
         {"updateProps", "setLastChanceState 1", "resumeGame"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host->calls.clear();
        setRates(c.where, 100, 0, 0);  // only the bag already shown would win
        ze::SequenceRandom& draws = setDraws({0, 0, 0});
        LoadScene::updateGiftBag(host, c.where, c.firstBag);
        EXPECT_EQ(draws.used(), c.drawsUsed);
        EXPECT_EQ(host->calls, c.calls);
        EXPECT_EQ(session().giftWhere, -1);
    }
    EXPECT_NE(logText().find("type ============= 3"), std::string::npos);
}

TEST_F(GiftBagTest, TheGatesDialogRefreshesTheGoldOfTheMapBehindIt)
{
    RecordingHost* gates = RecordingHost::create();
    // The gates dialog is a child of the map's screen. At moment 3 the refresh has to go to the
    // parent, so the dialog's own list stays empty.
    host->addChild(gates);
    setDraws({0, 0});
    LoadScene::updateGiftBag(gates, 3, 1);
    EXPECT_EQ(host->calls, Calls{"initGold"});
    EXPECT_TRUE(gates->calls.empty());
}

TEST_F(GiftBagTest, TheBackKeyFallbackOpensOneExitDialogAtMost)
{
    // Both codes run on the same screen, so the second finds whatever the first one opened.
    for (int where : {9, 10}) {
        SCOPED_TRACE(where);
        session().keyBackOpen = true;
        // Draws of 0.5 against rates of 0 cannot win, which leads straight to the fall-back.
        setDraws({0.5, 0.5, 0.5});
        setRates(where, 0, 0, 0);
        LoadScene::initGiftBag(host, where);
        expectExitDialog();
    }
    // An exit dialog already open is not doubled.
    host->removeAllChildren();
    ze::Layer* open = ze::Layer::create();
    // Same z-order and tag as the real exit dialog, the tag being what a look-up of an open one
    // would go by.
    host->addChild(open, LoadScene::kExitDialogZOrder, LoadScene::kExitDialogTag);
    session().keyBackOpen = true;
    setDraws({0.5, 0.5, 0.5});
    LoadScene::initGiftBag(host, 9);
    // Still the one child added above, and the back key's flag keeps its value.
    EXPECT_EQ(host->getChildrenCount(), 1u);
    EXPECT_TRUE(session().keyBackOpen);
}

TEST_F(GiftBagTest, TheTitleRollsOnlyOncePerRun)
{
    // The only where-code 0 roll of this program: the first opening rolls every bag, later ones none.
    setRates(0, 0, 0, 0);
    ze::SequenceRandom& first = setDraws({0.5, 0.5, 0.5});
    LoadScene::initGiftBag(host, 0);
    EXPECT_EQ(first.used(), 3u);
    ze::SequenceRandom& second = setDraws({0.5, 0.5, 0.5});
    LoadScene::initGiftBag(host, 0);
    // No draw is made the second time, so the roll itself is skipped and not just its offer.
    EXPECT_EQ(second.used(), 0u);
}

TEST_F(GiftBagTest, AScreenThatCannotCarryOnIsLoggedNotCrashed)
{
    // A plain layer is not a GiftBagHost, so there is nobody to receive the fall-back's calls. The
    // null screen and the unknown code 15 each have a log line of their own.
    ze::Layer* plain = addLayer();
    setDraws({0, 0, 0});
    LoadScene::initGiftBag(plain, 5);
    LoadScene::initGiftBag(nullptr, 5);
    LoadScene::initGiftBag(plain, 15);
    EXPECT_NE(logText().find("does not take the roll's result"), std::string::npos);
    EXPECT_NE(logText().find("rolled without a screen"), std::string::npos);
    EXPECT_NE(logText().find("no gift-bag moment 15"), std::string::npos);
}
