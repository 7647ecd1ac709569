// Scroll and list views: container bounds, jumps, drag with inertia, drags that start on a
// button, and list item placement.
#include "ScratchResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/ScrollView.h"

using namespace ze;
using namespace ze::ui;

namespace {

class ScrollViewTest : public ScratchResources {
protected:
    void SetUp() override
    {
        ScratchResources::SetUp();
        writePng("btn.png", 100, 50, 0, 200, 0);
        m_scene = runScene();
        // A 300 x 400 window at (100, 100) onto a 300 x 1000 column: y may go from -600 to 0.
        m_view = ScrollView::create();
        m_view->setContentSize(Size(300, 400));
        m_view->setInnerContainerSize(Size(300, 1000));
        m_view->setPosition(100, 100);
        m_scene->addChild(m_view);
    }

    float innerY() const { return m_view->getInnerContainerPosition().y; }

    void drag(Vec2 from, Vec2 to, int steps)
    {
        touch(TouchPhase::Began, from.x, from.y);
        for (int i = 1; i <= steps; ++i) {
            Vec2 at = from + (to - from) * (float(i) / float(steps));
            touch(TouchPhase::Moved, at.x, at.y);
            frame();
        }
        touch(TouchPhase::Ended, to.x, to.y);
    }

    Scene* m_scene = nullptr;
    ScrollView* m_view = nullptr;
};

TEST_F(ScrollViewTest, JumpsStayWithinBounds)
{
    EXPECT_FLOAT_EQ(innerY(), -600);  // starts showing the top
    struct Case {
        const char* what;
        std::function<void()> act;
        float y;
    };
    const Case cases[] = {
        {"bottom", [&] { m_view->jumpToBottom(); }, 0},
        {"top", [&] { m_view->jumpToTop(); }, -600},
        {"half way", [&] { m_view->jumpToPercentVertical(50); }, -300},
        {"percent past the end", [&] { m_view->jumpToPercentVertical(250); }, 0},
        {"position above", [&] { m_view->setInnerContainerPosition(Vec2(0, 500)); }, 0},
        {"position below", [&] { m_view->setInnerContainerPosition(Vec2(0, -5000)); }, -600},
        {"sideways ignored", [&] { m_view->setInnerContainerPosition(Vec2(-80, -100)); }, -100},
    };
    for (const Case& c : cases) {
        c.act();
        EXPECT_FLOAT_EQ(innerY(), c.y) << c.what;
        EXPECT_FLOAT_EQ(m_view->getInnerContainerPosition().x, 0) << c.what;
    }
    // A container smaller than the view is grown to it and cannot move.
    m_view->setInnerContainerSize(Size(100, 100));
    EXPECT_EQ(m_view->getInnerContainerSize(), Size(300, 400));
    m_view->jumpToBottom();
    EXPECT_FLOAT_EQ(innerY(), 0);
}

TEST_F(ScrollViewTest, DragMovesContainerAndInertiaCarriesOnToTheBound)
{
    drag(Vec2(250, 150), Vec2(250, 250), 5);  // up by 100: content moves up
    EXPECT_FLOAT_EQ(innerY(), -500);
    float released = innerY();
    frame();
    EXPECT_GT(innerY(), released);  // still moving after release
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_FALSE(m_view->isScrolling());
    EXPECT_LE(innerY(), 0.f);

    // A hard fling towards the bottom stops exactly at the bound.
    m_view->jumpToTop();
    drag(Vec2(250, 110), Vec2(250, 490), 2);
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_FLOAT_EQ(innerY(), 0);

    // Dragging far past the end never leaves a gap.
    drag(Vec2(250, 110), Vec2(250, 490), 4);
    EXPECT_FLOAT_EQ(innerY(), 0);

    // A slow drag that stops before release does not fling.
    m_view->jumpToTop();
    touch(TouchPhase::Began, 250, 150);
    touch(TouchPhase::Moved, 250, 200);
    for (int i = 0; i < 30; ++i)
        frame();
    touch(TouchPhase::Ended, 250, 200);
    float held = innerY();
    frame();
    EXPECT_FLOAT_EQ(innerY(), held);
}

TEST_F(ScrollViewTest, DragStartingOnAButtonScrollsAndCancelsTheButton)
{
    Button* gate = Button::create("btn.png");
    gate->setPosition(150, 900);  // in the container; shown at y 100 + 900 - 600 = 400
    std::vector<Widget::TouchEventType> phases;
    gate->addTouchEventListener([&](Ref*, Widget::TouchEventType t) { phases.push_back(t); });
    m_view->addChild(gate);
    EXPECT_EQ(gate->getParent(), m_view->getInnerContainer());

    // A tap still presses the button, and does not scroll.
    tap(250, 400);
    EXPECT_EQ(phases.back(), Widget::TouchEventType::ENDED);
    EXPECT_FLOAT_EQ(innerY(), -600);

    phases.clear();
    drag(Vec2(250, 400), Vec2(250, 460), 6);
    EXPECT_EQ(phases.front(), Widget::TouchEventType::BEGAN);
    EXPECT_EQ(phases.back(), Widget::TouchEventType::CANCELED);
    EXPECT_EQ(std::count(phases.begin(), phases.end(), Widget::TouchEventType::ENDED), 0);
    // The first 10 units only decide that it is a drag; the rest scrolls.
    EXPECT_GT(innerY(), -600 + 40);
    EXPECT_LE(innerY(), -600 + 60);
}

TEST_F(ScrollViewTest, ListStacksItemsFromTheTopWithMargins)
{
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 100));
    list->setItemsMargin(10);
    m_scene->addChild(list);
    std::vector<Node*> rows;
    for (float h : {30.f, 40.f, 50.f}) {
        Node* row = Node::create();
        row->setContentSize(Size(100, h));
        row->setAnchorPoint(Vec2(0.5f, 0.5f));
        list->pushBackCustomItem(row);
        rows.push_back(row);
    }
    // 30 + 40 + 50 + two margins = 140 tall; rows centred horizontally.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 140));
    EXPECT_EQ(rows[0]->getPosition(), Vec2(100, 125));
    EXPECT_EQ(rows[1]->getPosition(), Vec2(100, 80));
    EXPECT_EQ(rows[2]->getPosition(), Vec2(100, 25));
    EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, -40);

    list->removeItem(0);
    EXPECT_EQ(list->getIndex(rows[1]), 0);
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 100));  // 100 fits the view
    rows[2]->removeFromParent();                             // removed behind the list's back
    list->doLayout();
    EXPECT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(list->getItem(5), nullptr);
}

}  // namespace
