/*
 * Checks the masks LoadScene lays over a 540 by 960 screen to guide the player: five touch-enabled
 * panels, four around a spot and one on it. SetUp puts a listening board below and an empty guide
 * layer above, and each test has LoadScene fill the guide. A tap is then sent through the
 * dispatcher, and two records tell where it went: "heard" for the mask's callback and "underneath"
 * for the board. Panel geometry is compared in the order the panels were added: left, right,
 * below, above, spot.
 */
#include "LoadSceneFixture.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/math/Rect.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

using ze::Rect;
using ze::Vec2;
using TouchType = ze::ui::Widget::TouchEventType;

namespace {

// What one panel should look like. Opacity is that of its background colour, and "swallows" tells
// whether it keeps a touch from the board.
struct PanelSpec {
    Rect rect;
    int opacity;
    bool swallows;
};

class MaskTest : public LoadSceneTest {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the scene that addLayer adds to.
        LoadSceneTest::SetUp();
        // What lies under the mask: the board, or the button a guide points at.
        ze::Node* board = addLayer(0);
        auto* listener = ze::EventListenerTouchOneByOne::create();
        listener->onTouchBegan = [this](ze::Touch*, ze::Event*) {
            underneath.push_back("began");
            // Returning true claims the touch; without it the listener would not get the end of
            // the tap.
            return true;
        };
        listener->onTouchEnded = [this](ze::Touch*, ze::Event*) { underneath.push_back("ended"); };
        ze::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, board);
        // The guide's higher z puts it over the board, so its panels meet a touch first and the
        // board hears what they let through.
        guide = addLayer(1);
    }

    LoadScene::TouchListener recordTouches()
    {
        // The callback holds this fixture's address and adds to "heard", so it must not be called
        // after the fixture is gone. One record serves every panel it is given to; it can't tell
        // which panel was hit.
        return [this](ze::Ref*, TouchType type) { heard.push_back(type); };
    }

    void tap(const Vec2& at)
    {
        // Both records are emptied first, so what a test reads afterwards belongs to the last tap
        // alone.
        heard.clear();
        underneath.clear();
        ze::EventDispatcher* dispatcher = ze::Director::getInstance()->getEventDispatcher();
        dispatcher->handleTouch(ze::TouchPhase::Began, 0, at);
        // The end comes at the same point as the start, so a widget under it reports ENDED.
        dispatcher->handleTouch(ze::TouchPhase::Ended, 0, at);
    }

    std::vector<ze::ui::Layout*> panels() const
    {
        std::vector<ze::ui::Layout*> found;
        // Children of other kinds, such as the circle's sprite, are passed over, and child order
        // is kept. Tests rely on that order when they index the result, as with [4] for the spot.
        for (ze::Node* child : guide->getChildren())
            if (auto* panel = dynamic_cast<ze::ui::Layout*>(child))
                found.push_back(panel);
        return found;
    }

    void expectPanels(const std::vector<PanelSpec>& expected) const
    {
        const std::vector<ze::ui::Layout*> found = panels();
        // The loop indexes both lists by one counter, so a difference in length has to stop here.
        // The assertion leaves this helper only; the calling test goes on, marked as failed.
        ASSERT_EQ(found.size(), expected.size());
        for (size_t i = 0; i < found.size(); ++i) {
            SCOPED_TRACE("panel " + std::to_string(i));
            EXPECT_EQ(found[i]->getPosition(), expected[i].rect.origin);
            EXPECT_EQ(found[i]->getContentSize(), expected[i].rect.size);
            EXPECT_EQ(found[i]->getBackGroundColorType(), ze::ui::Layout::BackGroundColorType::SOLID);
            EXPECT_EQ(found[i]->getBackGroundColor(), ze::Color3B::black());
            EXPECT_EQ(found[i]->getBackGroundColorOpacity(), expected[i].opacity);
            EXPECT_TRUE(found[i]->isTouchEnabled());
            EXPECT_EQ(found[i]->isSwallowTouches(), expected[i].swallows);
        }
    }

    // The guide circle's size, which is the spot's.
    ze::Size circleSize() const
    {
        for (ze::Node* child : guide->getChildren())
            if (auto* circle = dynamic_cast<ze::Sprite*>(child))
                return circle->getContentSize();
        // ASSERT macros can't be used in a function that returns a value, so the failure is
        // recorded and an empty size goes back.
        ADD_FAILURE() << "no guide circle";
        return {};
    }

    ze::Node* guide = nullptr;
    std::vector<TouchType> heard;
    std::vector<std::string> underneath;
};

const std::vector<TouchType> kTapped = {TouchType::BEGAN, TouchType::ENDED};
const std::vector<std::string> kBoardTapped = {"began", "ended"};

}  // namespace

TEST_F(MaskTest, TheBlurMaskDarkensAroundTheCircleAndTakesEveryTouch)
{
    const Vec2 at(100, 300);
    LoadScene::createColorbgBlur(guide, at, recordTouches());
    // The size comes from the circle's picture, so the expected panels are worked out from it
    // rather than written as numbers.
    const auto [w, h] = circleSize();
    ASSERT_GT(w, 0);
    // Left and right panels run the full height, and those below and above fill just the column
    // between them, so no two overlap and darken twice. With the spot at x = 100 the right panel
    // starts at 100 + w and has 540 - 100 - w = 440 - w left. The spot is clear, with opacity 0,
    // yet still takes touches.
    expectPanels({
        {Rect(0, 0, 100, 960), 127, true},
        {Rect(100 + w, 0, 440 - w, 960), 127, true},
        {Rect(100, 0, w, 300), 127, true},
        {Rect(100, 300 + h, w, 660 - h), 127, true},
        {Rect(100, 300, w, h), 0, true},
    });
    // One point for each panel, in panel order, the last at the middle of the spot.
    const Vec2 points[] = {{50, 500}, {530, 10}, {100 + w / 2, 150}, {100 + w / 2, 950}, {100 + w / 2, 300 + h / 2}};
    for (const Vec2& point : points) {
        SCOPED_TRACE(testing::Message() << "tap at " << point.x << "," << point.y);
        tap(point);
        EXPECT_EQ(heard, kTapped);
        EXPECT_TRUE(underneath.empty());
    }
}

TEST_F(MaskTest, TheHalfMasksCoverOneHalfAndLeaveTheOtherToTheBoard)
{
    struct Case {
        const char* name;
        int lowerHalf;
        Vec2 at;
        float bottom;
        Vec2 outside;  // a point in the other half
    };
    const Case cases[] = {
        {"lower half", 1, {200, 100}, 0, {270, 700}},
        {"upper half", 0, {200, 600}, 480, {270, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The panels of the case before would otherwise still be counted.
        guide->removeAllChildren();
        LoadScene::createColorbgBlurSmall(guide, c.at, c.lowerHalf, recordTouches());
        const auto [w, h] = circleSize();
        // The half runs from bottom to bottom + 480. For the upper case, with y = 600 and bottom =
        // 480, the panel below the spot is 120 high and the one above it 960 - 600 - h.
        const float x = c.at.x, y = c.at.y, top = c.bottom + 480;
        expectPanels({
            {Rect(0, c.bottom, x, 480), 127, true},
            {Rect(x + w, c.bottom, 540 - x - w, 480), 127, true},
            {Rect(x, c.bottom, w, y - c.bottom), 127, true},
            {Rect(x, y + h, w, top - y - h), 127, true},
            {Rect(x, y, w, h), 0, true},
        });
        tap({x + w / 2, y + h / 2});
        EXPECT_EQ(heard, kTapped);
        EXPECT_TRUE(underneath.empty());
        // The left panel reports its touch to the callback as the spot does; the hollow mask
        // further down differs in this.
        tap({10, c.bottom + 10});
        EXPECT_EQ(heard, kTapped);
        // No panel lies in the other half, so the board gets the whole tap.
        tap(c.outside);
        EXPECT_TRUE(heard.empty());
        EXPECT_EQ(underneath, kBoardTapped);
    }
}

TEST_F(MaskTest, TheHollowMaskBlocksAllButTheSpotWhichMayPassTheTouchOn)
{
    for (bool swallowSpot : {false, true}) {
        SCOPED_TRACE(swallowSpot ? "spot swallows" : "spot passes the touch on");
        guide->removeAllChildren();
        LoadScene::createColorbgHollow(guide, {200, 400}, {100, 80}, recordTouches(), 150, swallowSpot);
        // The spot spans x 200 to 300 and y 400 to 480, which leaves 540 - 300 = 240 on the right
        // and 960 - 480 = 480 above. Its own panel has the mask's opacity of 150 here, and its
        // swallowing follows the last argument.
        expectPanels({
            {Rect(0, 0, 200, 960), 150, true},
            {Rect(300, 0, 240, 960), 150, true},
            {Rect(200, 0, 100, 400), 150, true},
            {Rect(200, 480, 100, 480), 150, true},
            {Rect(200, 400, 100, 80), 150, swallowSpot},
        });
        EXPECT_EQ(guide->getChildrenCount(), 5u);  // no circle picture

        tap({250, 440});
        EXPECT_EQ(heard, kTapped);
        // The callback hears the tap either way; the flag decides only whether the board hears it
        // as well.
        EXPECT_EQ(underneath, swallowSpot ? std::vector<std::string>{} : kBoardTapped);

        // The four outer panels swallow the touch without calling back, so neither record gains an
        // entry.
        for (const Vec2& blocked : {Vec2(10, 10), Vec2(530, 950), Vec2(250, 100), Vec2(250, 900)}) {
            tap(blocked);
            EXPECT_TRUE(heard.empty());
            EXPECT_TRUE(underneath.empty());
        }
    }
}

TEST_F(MaskTest, ASpotPastTheScreenEdgeLeavesNoInvertedPanel)
{
    // The spot ends at 600 and 1000, past the edges at 540 and 960. The plain differences would be
    // -60 and -40, and both have to come out as 0.
    LoadScene::createColorbgHollow(guide, {500, 900}, {100, 100}, recordTouches(), 0, true);
    const std::vector<ze::ui::Layout*> found = panels();
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[1]->getContentSize(), ze::Size(0, 960));  // right of the spot
    EXPECT_EQ(found[3]->getContentSize(), ze::Size(100, 0));  // above the spot
}

TEST_F(MaskTest, AMissingCircleStillMasksAroundAStandInSpot)
{
    // With no folder to search, the circle's picture can't be found. SetUp sets the search path
    // again for the next test.
    ze::FileUtils::getInstance()->setSearchPaths({"no-such-folder"});
    LoadScene::createColorbgBlur(guide, {100, 300}, recordTouches());
    EXPECT_EQ(guide->getChildrenCount(), 5u);
    ASSERT_EQ(panels().size(), 5u);
    EXPECT_EQ(panels()[4]->getContentSize(), ze::Size(128, 128));
    tap({150, 350});
    EXPECT_EQ(heard, kTapped);
    EXPECT_NE(logText().find("no guide circle"), std::string::npos);
}
