// Widget touch through the engine's dispatcher: button phases, the game's own press scale,
// swallowing panels and mask holes, check boxes, text fields.
#include "ScratchResources.h"
#include "../support/SoleChild.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextField.h"

using namespace ze;
using namespace ze::ui;
using Phase = Widget::TouchEventType;

namespace {

// Each test starts with a scene that holds one button, whose listeners write down the phases and
// clicks they get. The listeners capture the fixture, so a test may clear the records between
// cases while the same button stays in use.
class WidgetTouchTest : public ScratchResources {
protected:
    void SetUp() override
    {
        ScratchResources::SetUp();
        writePng("btn.png", 100, 50, 0, 200, 0);
        m_scene = runScene();
        // A button centred at (200, 300): it covers x 150..250, y 275..325.
        m_button = Button::create("btn.png");
        m_button->setPosition(200, 300);
        m_button->addTouchEventListener([this](Ref*, Phase phase) {
            // MOVED writes back the scale it finds, so a drag keeps 0.9. ENDED and CANCELED both
            // go to 1, which lets the tests tell a finished press by the scale alone.
            m_phases.push_back(phase);
            // What the game does: press scales down, release or cancel restores.
            m_button->setScale(phase == Phase::BEGAN ? 0.9f : (phase == Phase::MOVED ? m_button->getScale() : 1.f));
            if (phase == Phase::BEGAN)
                m_scaleWhilePressed = m_button->getScale();
        });
        m_button->addClickEventListener([this](Ref*) { ++m_clicks; });
        m_scene->addChild(m_button);
    }

    // The position is the panel's lower left corner, so addPanel(150, 325, 100, 635, true) covers
    // x 150..250 and y 325..960. Order 5 puts the panel over the button, which was added without
    // one, so it is offered the touch first. Only BEGAN is counted, which makes one tap one panel
    // touch.
    Layout* addPanel(float x, float y, float w, float h, bool swallow)
    {
        Layout* panel = Layout::create();
        panel->setContentSize(Size(w, h));
        panel->setPosition(x, y);
        panel->setTouchEnabled(true);
        panel->setSwallowTouches(swallow);
        panel->addTouchEventListener([this](Ref*, Phase phase) {
            if (phase == Phase::BEGAN)
                ++m_panelTouches;
        });
        m_scene->addChild(panel, 5);
        return panel;
    }

    Scene* m_scene = nullptr;
    Button* m_button = nullptr;
    std::vector<Phase> m_phases;
    // Taken inside the listener, right after the scale is set, so it shows what the game's own
    // code sees during the press.
    float m_scaleWhilePressed = 0;
    int m_clicks = 0;
    int m_panelTouches = 0;
};

TEST_F(WidgetTouchTest, ButtonPhasesAndPressScale)
{
    struct Case {
        const char* what;
        Vec2 end;
        std::vector<Phase> phases;
        int clicks;
    };
    // The button covers x 150..250 and y 275..325, or x 155..245 and y 277.5..322.5 while scaled
    // to 0.9. The point (210, 305) is inside both ways, and x 400 is outside both ways, so the
    // shrinking does not decide either case.
    const Case cases[] = {
        {"released inside", Vec2(210, 305), {Phase::BEGAN, Phase::MOVED, Phase::ENDED}, 1},
        {"released outside", Vec2(400, 305), {Phase::BEGAN, Phase::MOVED, Phase::CANCELED}, 0},
    };
    for (const Case& c : cases) {
        m_phases.clear();
        m_clicks = 0;
        touch(TouchPhase::Began, 200, 300);
        EXPECT_FLOAT_EQ(m_button->getScale(), 0.9f) << c.what;  // the widget leaves the game's scale alone
        EXPECT_EQ(m_button->getCurrentPicture() == nullptr, false);
        EXPECT_TRUE(m_button->isHighlighted()) << c.what;
        touch(TouchPhase::Moved, c.end.x, c.end.y);
        touch(TouchPhase::Ended, c.end.x, c.end.y);
        EXPECT_EQ(m_phases, c.phases) << c.what;
        EXPECT_EQ(m_clicks, c.clicks) << c.what;
        EXPECT_FLOAT_EQ(m_button->getScale(), 1.f) << c.what;
        EXPECT_FALSE(m_button->isHighlighted()) << c.what;
    }
    EXPECT_FLOAT_EQ(m_scaleWhilePressed, 0.9f);

    // A touch the platform cancels only reports CANCELED after BEGAN.
    m_phases.clear();
    // No move is sent in between, so the expected list has no MOVED, unlike in the cases above.
    touch(TouchPhase::Began, 200, 300);
    touch(TouchPhase::Cancelled, 200, 300);
    EXPECT_EQ(m_phases, (std::vector<Phase>{Phase::BEGAN, Phase::CANCELED}));
}

TEST_F(WidgetTouchTest, ButtonIgnoresTouchesWhenOffDisabledHiddenOrMissed)
{
    struct Case {
        const char* what;
        std::function<void(Button*)> setUp;
        Vec2 at;
    };
    // In the first case x 260 is 10 past the right edge. The others tap the very centre, so only
    // the state that setUp changed can keep the touch away.
    const Case cases[] = {
        {"outside", [](Button*) {}, Vec2(260, 300)},
        {"disabled", [](Button* b) { b->setEnabled(false); }, Vec2(200, 300)},
        {"hidden", [](Button* b) { b->setVisible(false); }, Vec2(200, 300)},
        {"hidden parent", [](Button* b) { b->getParent()->setVisible(false); }, Vec2(200, 300)},
        {"touch off", [](Button* b) { b->setTouchEnabled(false); }, Vec2(200, 300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own parent node. The "hidden parent" case can then hide that node
        // without hiding the scene, and the hidden state goes away with the node.
        Node* holder = Node::create();
        // Leaving the scene gives up the scene's reference. The extra one keeps the button alive
        // until the holder has taken its own, after which it can be let go.
        m_button->retain();
        m_button->removeFromParentAndCleanup(false);
        holder->addChild(m_button);
        m_button->release();
        m_scene->addChild(holder);
        // This has to follow the move into the holder, because one case reaches the holder through
        // getParent().
        c.setUp(m_button);
        m_phases.clear();
        tap(c.at.x, c.at.y);
        EXPECT_TRUE(m_phases.empty());
        // Back to a plain, enabled button for the next case.
        m_button->setEnabled(true);
        m_button->setVisible(true);
        m_button->setTouchEnabled(true);
        // The button moves back to the scene before the holder is removed, otherwise it would
        // leave the tree together with the holder.
        m_button->retain();
        m_button->removeFromParentAndCleanup(false);
        m_scene->addChild(m_button);
        m_button->release();
        holder->removeFromParent();
    }
    // m_clicks was not reset in the loop, so a total of exactly 1 also shows that none of the
    // cases above clicked.
    tap(200, 300);
    EXPECT_EQ(m_clicks, 1);  // and it still works after all that
}

// The press begins in the tree, the release comes while the button is outside it, and then the
// button returns. The highlight must not stay on, and the broken press must not count: the one
// click comes from the last tap.
TEST_F(WidgetTouchTest, ButtonRemovedMidPressWorksWhenPutBack)
{
    touch(TouchPhase::Began, 200, 300);
    m_button->retain();
    m_button->removeFromParentAndCleanup(false);
    touch(TouchPhase::Ended, 200, 300);
    m_scene->addChild(m_button);
    m_button->release();
    EXPECT_FALSE(m_button->isHighlighted());
    tap(200, 300);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTouchTest, SwallowingPanelsBlockAndHolesLetThrough)
{
    struct Case {
        const char* what;
        bool swallow;
        int buttonClicks;
    };
    // A panel over the whole button, swallowing or not.
    const Case cases[] = {{"swallowing panel", true, 0}, {"see-through spot panel", false, 1}};
    for (const Case& c : cases) {
        m_clicks = m_panelTouches = 0;
        Layout* panel = addPanel(0, 0, 540, 960, c.swallow);
        tap(200, 300);
        // Both panels hear the touch. Swallowing only decides whether the button underneath gets
        // it as well.
        EXPECT_EQ(m_panelTouches, 1) << c.what;
        EXPECT_EQ(m_clicks, c.buttonClicks) << c.what;
        // A panel left behind would cover the button in the next case and in the mask below.
        panel->removeFromParent();
    }

    // A mask of four swallowing panels around a hole over the button.
    m_clicks = m_panelTouches = 0;
    // The four panels cover x 0..150 and x 250..540 at full height, and between them y 0..275 and
    // y 325..960. What stays open is x 150..250, y 275..325, exactly the button.
    addPanel(0, 0, 150, 960, true);
    addPanel(250, 0, 290, 960, true);
    addPanel(150, 0, 100, 275, true);
    addPanel(150, 325, 100, 635, true);
    tap(200, 300);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_panelTouches, 0);
    // The first tap lands on the left panel and the second on the upper one. Neither is on the
    // button, so the click count stays at 1 while the panel count goes to 2.
    tap(100, 300);
    tap(200, 500);
    EXPECT_EQ(m_clicks, 1);
    EXPECT_EQ(m_panelTouches, 2);
}

TEST_F(WidgetTouchTest, ClippingPanelCutsAwayTouchesOutsideIt)
{
    Layout* clip = Layout::create();
    clip->setContentSize(Size(200, 300));  // x 0..200: the button's right half sticks out
    clip->setClippingEnabled(true);
    m_button->retain();
    m_button->removeFromParentAndCleanup(false);
    clip->addChild(m_button);
    m_button->release();
    m_scene->addChild(clip);
    // x 230 is inside the button (150..250) but past the panel's edge at 200, while x 170 is
    // inside both. Without the clipping the first tap would click too.
    tap(230, 300);
    EXPECT_EQ(m_clicks, 0);
    tap(170, 300);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(WidgetTouchTest, CheckBoxReportsUserChangesOnly)
{
    CheckBox* box = CheckBox::create("btn.png", "btn.png");
    box->setPosition(400, 600);
    std::vector<CheckBox::EventType> events;
    box->addEventListener([&](Ref*, CheckBox::EventType e) { events.push_back(e); });
    m_scene->addChild(box);

    tap(400, 600);
    EXPECT_TRUE(box->isSelected());
    tap(400, 600);
    EXPECT_FALSE(box->isSelected());
    box->setSelected(true);  // from code: no event
    // The box is selected when this press starts, so a change made on press or on an outside
    // release would show as unselected and as a third event.
    touch(TouchPhase::Began, 400, 600);
    touch(TouchPhase::Ended, 10, 10);  // lifted off the box: no change
    EXPECT_TRUE(box->isSelected());
    EXPECT_EQ(events, (std::vector<CheckBox::EventType>{CheckBox::EventType::SELECTED, CheckBox::EventType::UNSELECTED}));
}

TEST_F(WidgetTouchTest, TextFieldLimitsCharactersAndCanRefuseTouch)
{
    TextField* field = TextField::create("Name", "", 20);
    field->setContentSize(Size(200, 40));
    field->setPosition(270, 800);
    field->setMaxLength(4);
    m_scene->addChild(field);
    EXPECT_EQ(field->getString(), "");
    EXPECT_EQ(field->getVirtualRenderer()->getString(), "Name");  // the placeholder shows

    // Text is put in directly here, without focus, so the limit is tested apart from touch and
    // keyboard.
    EXPECT_TRUE(field->insertText("ab"));
    EXPECT_TRUE(field->insertText("\xC3\xA9\xC3\xA9xyz"));  // "ééxyz": only two of them fit
    EXPECT_EQ(field->getString(), "ab\xC3\xA9\xC3\xA9");
    // The field already holds 4 characters (6 bytes), so nothing of this fits and the call returns
    // false.
    EXPECT_FALSE(field->insertText("q"));
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab\xC3\xA9");

    field->setTouchEnabled(false);
    tap(270, 800);
    EXPECT_FALSE(field->isAttached());
    field->setTouchEnabled(true);
    tap(270, 800);
    EXPECT_TRUE(field->isAttached());
}

TEST_F(WidgetTouchTest, ACallbackMayRemoveItsOwnWidget)
{
    // A guide's mask takes itself away from whichever callback ends it. The widget's only owner
    // is its panel, so removing it would free it under the engine's feet; it must live until the
    // engine is done with it, and go then.
    enum class Removes { OnBegan, OnEnded, OnClick, OnCancel };
    // drive sends the touches or the state change that should lead to the callback named by
    // removes.
    struct Case {
        const char* what;
        Removes removes;
        std::function<void(Widget*)> drive;
    };
    const Case cases[] = {
        {"pressed", Removes::OnBegan, [this](Widget*) { touch(TouchPhase::Began, 200, 300); }},
        {"released", Removes::OnEnded, [this](Widget*) { tap(200, 300); }},
        {"clicked", Removes::OnClick, [this](Widget*) { tap(200, 300); }},
        {"disabled mid-press", Removes::OnCancel,
         [this](Widget* w) {
             touch(TouchPhase::Began, 200, 300);
             w->setEnabled(false);
         }},
        {"touch switched off mid-press", Removes::OnCancel,
         [this](Widget* w) {
             touch(TouchPhase::Began, 200, 300);
             w->setTouchEnabled(false);
         }},
        {"released outside", Removes::OnCancel,
         [this](Widget*) {
             touch(TouchPhase::Began, 200, 300);
             touch(TouchPhase::Ended, 400, 300);
         }},
    };
    for (const Case& c : cases) {
        Layout* panel = Layout::create();
        panel->setContentSize(Size(540, 960));
        m_scene->addChild(panel, 10);
        // The flag lives outside the widget, so it can still be read once the widget is gone.
        bool destroyed = false;
        Widget* widget = SoleChild<Widget>::addTo(panel, destroyed);
        widget->setContentSize(Size(100, 50));
        widget->setPosition(200, 300);
        widget->setTouchEnabled(true);
        std::vector<std::string> seen;
        // The widget is used again after its removal, to ask for its parent. That works only while
        // the engine still holds it during the callback. Each run adds one entry, so the single
        // "detached" expected below also shows that the callback came just once.
        auto takeAway = [widget, &seen](Removes when, Removes now) {
            if (when != now)
                return;
            widget->removeFromParentAndCleanup(true);
            seen.push_back(widget->getParent() ? "attached" : "detached");
        };
        const Removes removes = c.removes;
        widget->addTouchEventListener([takeAway, removes](Ref*, Phase phase) {
            if (phase == Phase::BEGAN)
                takeAway(removes, Removes::OnBegan);
            else if (phase == Phase::ENDED)
                takeAway(removes, Removes::OnEnded);
            else if (phase == Phase::CANCELED)
                takeAway(removes, Removes::OnCancel);
        });
        widget->addClickEventListener([takeAway, removes](Ref*) { takeAway(removes, Removes::OnClick); });

        c.drive(widget);
        EXPECT_EQ(seen, std::vector<std::string>{"detached"}) << c.what;
        EXPECT_TRUE(destroyed) << c.what;
        // Some cases begin a touch and never lift it. This ends it, so the next case starts
        // without an open touch, and it also sends an event on after the widget has gone.
        touch(TouchPhase::Cancelled, 0, 0);
        panel->removeFromParent();
    }
}

}  // namespace
