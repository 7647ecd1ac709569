// The shop dialogs drawn for real through the offscreen back-end, at 540 × 960 and 540 × 720,
// over the screens that open them: the mall on each tab over the map, the buy dialog over the
// gates dialog, each gift bag and the time bag in both of the host's button styles, and both
// forms of the exit dialog over the title. The pictures are kept in the build folder
// (screenshots/) for review.
#include "ShopFixture.h"

#include "Data/Session.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_BuyLayer.h"
#include "Dialogs/UI_ExitLayer.h"
#include "Dialogs/UI_GiftLayer.h"
#include "Dialogs/UI_MallLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Scene/GameScene.h"
#include "Scene/MapScene.h"
#include "Scene/StartScene.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "../support/OffscreenShots.h"

namespace {

class ShopScreenshotTest : public ShopFixture, public testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        // The skip returns before the base fixture is set up, so scene stays null; TearDown relies
        // on that.
        if (!OffscreenShots::begin(static_cast<float>(GetParam())))
            GTEST_SKIP() << "no offscreen GL here";
        ShopFixture::SetUp();
        // The design height is the test's parameter, so node positions are laid out for 960 or 720
        // units before any screen is opened.
        ze::Director::getInstance()->getOpenGLView()->setDesignResolutionSize(540, static_cast<float>(GetParam()),
                                                                              ze::ResolutionPolicy::ShowAll);
        // The mall test expects this same 1280 in its gold label.
        profile()->setGoldCount(1280);
        setPlayer(8, 8, 18);
    }
    void TearDown() override
    {
        // The test framework calls TearDown even after a skip in SetUp. A null scene means nothing
        // was started, so there is nothing to stop.
        if (!scene)
            return;
        ShopFixture::TearDown();
        OffscreenShots::end();
    }
    ze::Image shoot(const std::string& name)
    {
        return OffscreenShots::shoot("shop_" + name + "_" + std::to_string(GetParam()) + ".png");
    }
    // The colour at a point of a dialog node's own space, in the picture.
    static std::array<int, 3> colourOf(const ze::Image& image, ze::Node* node, float x, float y)
    {
        const ze::Vec2 world = node->convertToWorldSpace(ze::Vec2(x, y));
        // One factor, taken from the heights, serves both axes. With a picture 1920 high over a
        // 960 window it is 2, so world point (100, 50) is read at (200, 100).
        const float frameScale = static_cast<float>(image.getHeight()) / ze::Director::getInstance()->getWinSize().height;
        return OffscreenShots::at(image, world.x * frameScale, world.y * frameScale);
    }
    static ze::Vec2 middle(ze::Node* node)
    {
        const ze::Size size = node->getContentSize();
        return ze::Vec2(size.width / 2, size.height / 2);
    }
    // The yellow and orange ranges overlap: (230, 180, 60) passes both. Orange and green exclude
    // each other, since orange needs red above 200 and green below 200.
    static bool yellowish(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 150 && c[2] < 130; }
    // Green must lead both other channels by more than 30, so greys and whites fail while (90,
    // 160, 60) passes.
    static bool greenish(const std::array<int, 3>& c) { return c[1] > c[0] + 30 && c[1] > c[2] + 30; }
    static bool orangeish(const std::array<int, 3>& c) { return c[0] > 200 && c[1] > 90 && c[1] < 200 && c[2] < 100; }

    // Puts up a gift dialog on host. create takes no arguments, so the place, bag, style and price
    // go into the session before it is called. Returns null when creation fails, which callers
    // must check.
    UI_GiftLayer* offer(ze::Node* host, int where, int bagType, int style)
    {
        session().giftWhere = where;
        session().giftBagType = bagType;
        session().host.buyButtonStyle = style;
        session().host.giftPrice[where] = 25;
        auto* gift = UI_GiftLayer::create();
        if (gift)
            host->addChild(gift, GiftBagRoll::kGiftDialogZOrder);
        step(0.7f);
        return gift;
    }
    // Adds the title to the running scene and steps half a second before handing it over; null if
    // it could not be created.
    ze::Node* openTitle()
    {
        StartScene* title = StartScene::create();
        if (title)
            scene->addChild(title, 0, 10);
        step(0.5f);
        return title;
    }
};

}  // namespace

TEST_P(ShopScreenshotTest, TheMallOnEachTabOverTheMap)
{
    ASSERT_NE(openMap(), nullptr);
    map->addMall();
    step(0.3f);
    auto* mall = dynamic_cast<UI_MallLayer*>(map->getChildByTag(UI_MallLayer::kMapTag));
    ASSERT_NE(mall, nullptr);
    const char* names[] = {"gold", "bags", "props"};
    // The tab constants double as indexes into names and as the suffix of the button's name, so
    // they must stay within 0 to 2. Starting with the bag tab means gold is drawn after a real
    // switch to it.
    for (int tab : {KMALL_bag, KMALL_gold, KMALL_props}) {
        mall->updateList(tab);
        ze::Image image = shoot(std::string("mall_") + names[tab]);
        ze::Node* button = DialogNodes::find(mall, "Button" + std::to_string(tab));
        // The point is given in the button's own space, 16 units from its left and at half its
        // height, so it follows the button at either screen height.
        EXPECT_TRUE(yellowish(colourOf(image, button, 16, middle(button).y))) << "the selected tab is lit: " << names[tab];
    }
    EXPECT_EQ(text(mall, "gold_label"), "1280");
}

TEST_P(ShopScreenshotTest, TheBuyDialogOverTheGatesDialog)
{
    ASSERT_NE(openMap(), nullptr);
    ze::Node* gates = openGates(8);
    ASSERT_NE(gates, nullptr);
    auto* buy = UI_BuyLayer::create(4);
    ASSERT_NE(buy, nullptr);
    gates->addChild(buy, 1, UI_BuyLayer::kGatesTag);
    step(0.3f);
    // Three items must come to 900 on the label, that is 300 each.
    buy->setCount(3);
    ze::Image image = shoot("buy");
    EXPECT_EQ(text(buy, "label_gold"), "900");
    ze::Node* pill = DialogNodes::find(buy, "buy");
    EXPECT_TRUE(yellowish(colourOf(image, pill, 190, middle(pill).y))) << "the price pill";
}

TEST_P(ShopScreenshotTest, EachGiftBagInBothButtonStylesOverTheMap)
{
    ASSERT_NE(openMap(), nullptr);
    struct Case {
        int bag, style;
        bool (*face)(const std::array<int, 3>&);
    };
    // Each row pairs a bag and style with the colour its main button must show. For bags 1 and 2,
    // style 0 is green and style 1 orange; bag 0 is checked in style 0 only.
    const Case cases[] = {{0, 0, yellowish}, {1, 0, greenish}, {1, 1, orangeish}, {2, 0, greenish}, {2, 1, orangeish}};
    for (const Case& c : cases) {
        UI_GiftLayer* gift = offer(map, GiftBagRoll::kWhereMap, c.bag, c.style);
        ASSERT_NE(gift, nullptr);
        // Running actions could change the button between frames. Stopping them and fixing the
        // scale makes the picture repeatable and keeps the sample in place: x 40 lies 40 × 0.74 =
        // 29.6 units from the button's left edge in its parent's space.
        gift->mainButton()->stopAllActions();
        gift->mainButton()->setScale(0.74f);
        ze::Image image = shoot("gift" + std::to_string(c.bag) + "_style" + std::to_string(c.style));
        EXPECT_TRUE(c.face(colourOf(image, gift->mainButton(), 40, middle(gift->mainButton()).y)))
            << c.bag << " " << c.style;
        // Taken off before the next round, so bags don't pile up in later pictures.
        gift->removeFromParent();
    }
}

TEST_P(ShopScreenshotTest, TheTimeBagInBothButtonStylesOverAPlay)
{
    GameScene* play = openPlay({PlayRequest::Level, 8});
    ASSERT_NE(play, nullptr);
    // Paused before the offers, because each one steps the clock by 0.7 s, 2.8 s over the four
    // rounds.
    play->pauseGame();
    for (int bag : {0, 1})
        for (int style : {0, 1}) {
            UI_GiftLayer* gift = offer(play, GiftBagRoll::kWhereTimeBag, bag, style);
            ASSERT_NE(gift, nullptr);
            ze::Image image = shoot("timebag" + std::to_string(bag) + "_style" + std::to_string(style));
            const auto face = colourOf(image, gift->mainButton(), 30, middle(gift->mainButton()).y);
            // The styles map the other way round from the map's bags: here style 1 is green and
            // style 0 orange.
            EXPECT_TRUE(style ? greenish(face) : orangeish(face)) << bag << " " << style;
            gift->removeFromParent();
        }
}

TEST_P(ShopScreenshotTest, BothFormsOfTheExitDialogOverTheTitle)
{
    ze::Node* title = openTitle();
    ASSERT_NE(title, nullptr);
    session().giftBagType = 1;
    for (int form : {KEXIT_quit, KEXIT_offer}) {
        // The dialog is fetched back by its tag, so the previous form has to be removed before the
        // next one opens or the lookup could return the old one.
        UI_ExitLayer::openOn(title, form, GiftBagRoll::kWhereTitleBack);
        auto* exit = dynamic_cast<UI_ExitLayer*>(title->getChildByTag(GiftBagRoll::kExitDialogTag));
        ASSERT_NE(exit, nullptr);
        step(0.3f);
        ze::Image image = shoot(form == KEXIT_quit ? "exit_quit" : "exit_offer");
        ze::Node* sure = DialogNodes::find(DialogNodes::find(exit->panel(), "bg"), "sure");
        const auto face = colourOf(image, sure, 30, middle(sure).y);
        // The quit form's button needs red more than 60 above green, as in (220, 120, 40); the
        // offer form's must be green.
        EXPECT_TRUE(form == KEXIT_quit ? face[0] > face[1] + 60 : greenish(face)) << form;
        exit->removeFromParent();
    }
}

// Runs the five tests at both heights, ten runs in all. The height also ends each picture's name,
// as in shop_buy_720.png, so the runs don't overwrite each other.
INSTANTIATE_TEST_SUITE_P(Heights, ShopScreenshotTest, testing::Values(960, 720));
