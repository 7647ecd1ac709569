// The first-visit story on the map and the level-1 guide that follows it.
#include "MapFixture.h"
#include "Data/Session.h"
#include "Scene/MapMarker.h"
#include "Scene/MapStory.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "Tools/AutoPlayer.h"
#include "Tools/MapAutoPlayer.h"

namespace {

class MapStoryTest : public MapFixture {
protected:
    // A new player: level 1, the story not yet seen.
    MapScene* openNewPlayersMap()
    {
        profile()->setIsFirstPlayer_map(false);
        return openMap();
    }

    std::vector<ze::Node*> backdrops() const
    {
        std::vector<ze::Node*> out;
        for (ze::Node* child : map->getChildren())
            if (child->getName() == MapStory::kBackdropName)
                out.push_back(child);
        return out;
    }

    // The portrait of the page on show ("portrait" of its layout) and which of its texts shows.
    std::string pageShown() const
    {
        std::vector<ze::Node*> pages = backdrops();
        if (pages.size() != 1)
            return "backdrops: " + std::to_string(pages.size());
        ze::Node* page = pages[0]->getChildByName(MapStory::kPageName);
        if (!page)
            return "no page";
        std::string shown;
        for (const char* text : {"zi0", "zi1", "zi2"}) {
            ze::Node* node = ze::ui::Helper::findByName(page, text);
            if (node && node->isVisible())
                shown += shown.empty() ? text : std::string("+") + text;
        }
        ze::Node* portrait = ze::ui::Helper::findByName(page, "portrait");
        const std::string who = portrait && page->getPosition() == ze::Vec2(238, 342) ? "girl"
                                : portrait && page->getPosition() == ze::Vec2(195, 303) ? "sister"
                                                                                         : "?";
        return who + " " + shown;
    }
};

TEST_F(MapStoryTest, FivePagesAtATapEachThenTheGuidePointsAtLevelOne)
{
    ASSERT_NE(openNewPlayersMap(), nullptr);
    const char* expected[] = {"girl zi0", "sister zi0", "girl zi1", "sister zi1", "girl zi2"};
    for (int page = 0; page < 5; ++page) {
        SCOPED_TRACE(page);
        ASSERT_EQ(pageShown(), expected[page]);
        ze::Node* backdrop = backdrops()[0];
        EXPECT_EQ(backdrop->getLocalZOrder(), MapStory::kBackdropZOrder);
        EXPECT_EQ(backdrop->getOpacity(), 127);
        ze::Node* button = map->getStoryButton();
        ASSERT_NE(button, nullptr);
        ASSERT_NE(button->getChildByName("hand"), nullptr);
        step(0.5f);
        tapNode(button);
    }
    EXPECT_TRUE(backdrops().empty());
    ASSERT_TRUE(map->isGuideShowing());
    // The first level's button and the marker show above the dimming, with the hand.
    ze::Node* panel = map->guidePanel();
    EXPECT_EQ(map->getLevelButton(0)->getParent(), panel);
    EXPECT_EQ(map->getMarker()->getParent(), panel);
    EXPECT_NE(ze::ui::Helper::findByName(panel, "hand"), nullptr);
    EXPECT_FALSE(logged("button = 0"));
}

TEST_F(MapStoryTest, APageMovesOnByItselfAfterThreeSecondsAndNeverTwice)
{
    ASSERT_NE(openNewPlayersMap(), nullptr);
    step(2.9f);
    EXPECT_EQ(pageShown(), "girl zi0");
    step(0.2f);
    EXPECT_EQ(pageShown(), "sister zi0");
    // Tapped just before its time: the next page comes once, from the tap.
    step(2.8f);
    tapNode(map->getStoryButton());
    EXPECT_EQ(pageShown(), "girl zi1");
    step(0.5f);
    EXPECT_EQ(pageShown(), "girl zi1");
    step(2.6f);
    EXPECT_EQ(pageShown(), "sister zi1");
}

TEST_F(MapStoryTest, TheBackdropSwallowsTouchesMeantForTheMap)
{
    profile()->setHistoryLevel(3);
    ASSERT_NE(openNewPlayersMap(), nullptr);
    tapNode(map->getLevelButton(1));
    EXPECT_TRUE(logged("listener begin"));
    EXPECT_FALSE(logged("button = 1"));
    EXPECT_EQ(pageShown(), "girl zi0");
}

TEST_F(MapStoryTest, ChoosingLevelOneEndsTheGuideAndKeepsItsButtonAndTheMarker)
{
    profile()->setHistoryLevel(3);
    ASSERT_NE(openNewPlayersMap(), nullptr);
    step(5 * MapStory::kPageSeconds + 0.1f);
    ASSERT_TRUE(map->isGuideShowing());
    // Everything but the guide's button is dimmed: level 2's button takes no touch.
    tapNode(map->getLevelButton(1));
    EXPECT_FALSE(logged("button = 1"));
    tapNode(map->getLevelButton(0));
    EXPECT_TRUE(logged("button = 0"));
    EXPECT_FALSE(map->isGuideShowing());
    EXPECT_EQ(map->guidePanel()->getParent(), nullptr);
    ze::Node* content = map->getScrollView()->getInnerContainer();
    EXPECT_EQ(map->getLevelButton(0)->getParent(), content);
    ASSERT_NE(map->getMarker(), nullptr);
    EXPECT_EQ(map->getMarker()->getParent(), content);
    EXPECT_EQ(session().curLevelData.id, 1);
    // The map stays usable: level 1 can be chosen again and the marker still floats over it.
    step(0.5f);
    tapNode(map->getLevelButton(0));
    EXPECT_EQ(countLogged("button = 0"), 2);
    step(0.3f);
    EXPECT_NEAR(map->getMarker()->getPosition().x, MapMarker::restOver(map->getLevelButton(0)->getPosition()).x, 0.01f);
}

TEST_F(MapStoryTest, APlayerWhoHasSeenTheStoryGetsNone)
{
    setPlayer(1, 1);
    ASSERT_NE(openMap(), nullptr);
    EXPECT_TRUE(backdrops().empty());
    EXPECT_FALSE(map->isGuideShowing());
}

TEST_F(MapStoryTest, TheBotReadsTheStoryTakesTheGuideAndPicksLevelOne)
{
    ASSERT_NE(openNewPlayersMap(), nullptr);
    startAutoPlayer();
    // Five pages read at a touch each, well before they would have moved on by themselves.
    step(5);
    EXPECT_TRUE(logged("button = 0"));
    EXPECT_FALSE(map->isGuideShowing());
    EXPECT_EQ(session().curLevel, 1);
    EXPECT_EQ(session().curLevelData.id, 1);
    // One pick on this map: with no gates dialog to take over, the bot leaves the map be.
    step(3);
    EXPECT_EQ(countLogged("button = 0"), 1);
    MapAutoPlayer::stop();
}

}  // namespace
