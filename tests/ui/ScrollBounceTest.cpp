// Scroll view bounce: a drag past an end stretches at half the finger's distance and eases back
// on release, inertia that carries the container past an end comes back to it, and with bounce
// off the container stays within its bounds. Time only advances by explicit frames.
#include <algorithm>

#include "ScratchResources.h"
#include "engine/ui/ScrollView.h"

using namespace ze;
using namespace ze::ui;
using Scroll = ScrollView::EventType;

namespace {

constexpr float kDt = 1 / 60.f;
// Enough frames for any bounce to end, with room to spare.
constexpr int kSettleFrames = int(ScrollView::kBounceTime / kDt) + 30;

class ScrollBounceTest : public ScratchResources {
protected:
    void SetUp() override
    {
        ScratchResources::SetUp();
        Scene* scene = runScene();
        // A 300 x 400 window at (100, 100) onto a 300 x 1000 column: y may go from -600 to 0,
        // and at most 100 (a quarter of the view) past either end.
        m_view = ScrollView::create();
        m_view->setContentSize(Size(300, 400));
        m_view->setInnerContainerSize(Size(300, 1000));
        m_view->setPosition(100, 100);
        m_view->setBounceEnabled(true);
        m_view->addEventListener([this](Ref*, Scroll e) {
            if (e != Scroll::SCROLLING)
                m_events.push_back(e);
        });
        scene->addChild(m_view);
    }

    float innerY() const { return m_view->getInnerContainerPosition().y; }

    // Moves the finger vertically by dy in steps of step units, one frame each, at x 250.
    void moveFinger(float fromY, float dy, float step)
    {
        int steps = std::max(1, int(std::abs(dy) / step));
        for (int i = 1; i <= steps; ++i) {
            touch(TouchPhase::Moved, 250, fromY + dy * float(i) / float(steps));
            frame(kDt);
        }
    }

    // A slow drag that rests before release, so no inertia is left.
    void stretch(float fromY, float dy)
    {
        touch(TouchPhase::Began, 250, fromY);
        moveFinger(fromY, dy, 5);
        for (int i = 0; i < 10; ++i)
            frame(kDt);
    }

    struct Settled {
        float low, high;  // y seen on the way
        float seconds;
    };
    // Frames until the view is still.
    Settled settle()
    {
        Settled s{innerY(), innerY(), 0};
        while (s.seconds < 10 && m_view->isScrolling()) {
            frame(kDt);
            s.seconds += kDt;
            s.low = std::min(s.low, innerY());
            s.high = std::max(s.high, innerY());
        }
        return s;
    }

    ScrollView* m_view = nullptr;
    std::vector<Scroll> m_events;
};

TEST_F(ScrollBounceTest, DragPastAnEndStretchesAtHalfSpeedAndEasesBack)
{
    struct Case {
        const char* what;
        float startPercent;
        float fingerDy;  // + moves the content up (towards its bottom end)
        float stretched;
        float bound;
        std::vector<Scroll> events;
    };
    const Case cases[] = {
        {"past the bottom end", 100, 100, 50, 0, {Scroll::BOUNCE_BOTTOM}},
        {"past the top end", 0, -100, -650, -600, {Scroll::BOUNCE_TOP}},
        // 20 units inside the bound move one for one, the other 80 at half.
        {"from inside past the bottom", 100 * (1 - 20 / 600.f), 100, 40, 0, {Scroll::SCROLL_TO_BOTTOM, Scroll::BOUNCE_BOTTOM}},
        {"far past: capped", 100, 1000, 100, 0, {Scroll::BOUNCE_BOTTOM}},
    };
    for (const Case& c : cases) {
        m_view->jumpToPercentVertical(c.startPercent);
        m_events.clear();
        stretch(300, c.fingerDy);
        EXPECT_NEAR(innerY(), c.stretched, 0.5f) << c.what;

        touch(TouchPhase::Ended, 250, 300 + c.fingerDy);
        EXPECT_TRUE(m_view->isScrolling()) << c.what;
        // Ease-out: the first step back is far longer than the last.
        float before = innerY();
        frame(kDt);
        float firstStep = std::abs(innerY() - before);
        float lastStep = firstStep;
        for (int i = 0; i < kSettleFrames; ++i) {
            before = innerY();
            frame(kDt);
            if (innerY() != before)
                lastStep = std::abs(innerY() - before);
            // Always between the stretched place and the bound.
            EXPECT_GE((innerY() - c.bound) * (c.stretched - c.bound), 0) << c.what;
            EXPECT_LE(std::abs(innerY() - c.bound), std::abs(c.stretched - c.bound) + 0.01f) << c.what;
        }
        EXPECT_GT(firstStep, 4 * lastStep) << c.what;
        EXPECT_FLOAT_EQ(innerY(), c.bound) << c.what;
        EXPECT_FALSE(m_view->isScrolling()) << c.what;
        EXPECT_EQ(m_events, c.events) << c.what;
    }
}

TEST_F(ScrollBounceTest, BounceTakesAboutItsTimeAndCanBeHeldOnTheWay)
{
    m_view->jumpToBottom();
    stretch(300, 100);
    touch(TouchPhase::Ended, 250, 400);
    int frames = 0;
    while (m_view->isScrolling() && frames < 600) {
        frame(kDt);
        ++frames;
    }
    EXPECT_NEAR(frames * kDt, ScrollView::kBounceTime, 2 * kDt);

    // A finger put down mid-way holds the container where it is; lifting it finishes the bounce.
    stretch(300, 100);
    touch(TouchPhase::Ended, 250, 400);
    for (int i = 0; i < 5; ++i)
        frame(kDt);
    float held = innerY();
    ASSERT_GT(held, 0);
    touch(TouchPhase::Began, 250, 300);
    for (int i = 0; i < 30; ++i)
        frame(kDt);
    EXPECT_FLOAT_EQ(innerY(), held);
    touch(TouchPhase::Ended, 250, 300);
    settle();
    EXPECT_FLOAT_EQ(innerY(), 0);

    // Switching bounce off while stretched puts the container back at once.
    stretch(300, 100);
    m_view->setBounceEnabled(false);
    EXPECT_FLOAT_EQ(innerY(), 0);
    touch(TouchPhase::Ended, 250, 400);
}

TEST_F(ScrollBounceTest, InertiaPastAnEndComesBackOnlyWithBounce)
{
    for (bool bounce : {true, false}) {
        const char* what = bounce ? "bounce on" : "bounce off";
        m_view->setBounceEnabled(bounce);
        m_view->jumpToTop();
        m_events.clear();
        // A quick flick of 200 units released well inside the bounds: the speed carries on
        // far past the bottom end.
        touch(TouchPhase::Began, 250, 150);
        moveFinger(150, 200, 50);
        touch(TouchPhase::Ended, 250, 350);
        ASSERT_FLOAT_EQ(innerY(), -400) << what;
        auto [low, high, seconds] = settle();
        EXPECT_FALSE(m_view->isScrolling()) << what;
        // Out past the end the inertia dies quickly instead of creeping on.
        EXPECT_LT(seconds, 1.0f) << what;
        EXPECT_FLOAT_EQ(innerY(), 0) << what;
        EXPECT_GE(low, -400) << what;
        if (bounce) {
            EXPECT_GT(high, 5) << what;
            EXPECT_LE(high, 100) << what;
            EXPECT_EQ(m_events, (std::vector<Scroll>{Scroll::SCROLL_TO_BOTTOM, Scroll::BOUNCE_BOTTOM})) << what;
        } else {
            EXPECT_FLOAT_EQ(high, 0) << what;
            EXPECT_EQ(m_events, (std::vector<Scroll>{Scroll::SCROLL_TO_BOTTOM})) << what;
        }

        // And a drag past the end only stretches with bounce on.
        stretch(300, 100);
        EXPECT_FLOAT_EQ(innerY(), bounce ? 50 : 0) << what;
        touch(TouchPhase::Ended, 250, 400);
        settle();
        EXPECT_FLOAT_EQ(innerY(), 0) << what;
    }
}

}  // namespace
