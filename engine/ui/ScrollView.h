#pragma once

#include <functional>

#include "engine/ui/Layout.h"

namespace ze::ui {

// A clipped window onto a larger inner container. Children added to the scroll view go into
// the container. Dragging moves the container along the allowed axes, within its bounds
// (the container never leaves a gap inside the view); on release it keeps going with the
// drag's speed and slows down (inertia). A drag that starts on a button inside still scrolls:
// once the touch has moved 10 units the button hears CANCELED and the view takes over.
//
// With bounce on, a drag may pull the container past a bound, at half the finger's distance
// and at most a quarter of the view's size; inertia may carry it past too, braking hard. On
// release, or once the inertia is spent out there, it eases back onto the bound in
// kBounceTime seconds and reports the BOUNCE_ event of that edge as it starts back. Positions
// set from code are always clamped.
class ScrollView : public Layout {
public:
    enum class Direction { NONE, VERTICAL, HORIZONTAL, BOTH };
    // SCROLL_TO_ reports that the container reached (or passed) the bound that shows that end of
    // the content; BOUNCE_ that it starts easing back from past that end.
    enum class EventType {
        SCROLLING,
        SCROLL_TO_TOP,
        SCROLL_TO_BOTTOM,
        SCROLL_TO_LEFT,
        SCROLL_TO_RIGHT,
        BOUNCE_TOP,
        BOUNCE_BOTTOM,
        BOUNCE_LEFT,
        BOUNCE_RIGHT,
    };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kDragThreshold = 10;
    static constexpr float kBounceTime = 0.4f;

    static ScrollView* create();
    bool init() override;

    virtual void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    Layout* getInnerContainer() const { return m_inner; }
    // At least the view's size on each axis; keeps the top-left corner in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Clamped to the bounds.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;
    // The lowest container position on each axis (the highest is 0).
    Vec2 getMinContainerPosition() const;

    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    // 0 = top (left), 100 = bottom (right).
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    // The same, eased over time seconds.
    void scrollToPercentVertical(float percent, float time);
    void scrollToPercentHorizontal(float percent, float time);
    void scrollToTop(float time) { scrollToPercentVertical(0, time); }
    void scrollToBottom(float time) { scrollToPercentVertical(100, time); }
    bool isScrolling() const { return m_dragging || m_autoScrolling || m_velocity != Vec2(); }
    void stopScroll();

    void setInertiaScrollEnabled(bool enabled) { m_inertia = enabled; }
    bool isInertiaScrollEnabled() const { return m_inertia; }
    // Off by default. Switching it off puts a container that is past a bound back at once.
    void setBounceEnabled(bool enabled);
    bool isBounceEnabled() const { return m_bounce; }
    void setScrollBarEnabled(bool enabled) { m_scrollBar = enabled; }
    bool isScrollBarEnabled() const { return m_scrollBar; }
    void addEventListener(const EventCallback& callback) { m_eventCallback = callback; }

    // Every addChild overload ends in this one.
    using Layout::addChild;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void setContentSize(const Size& size) override;

    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;
    void update(float dt) override;
    void onExit() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    const char* getTypeName() const override { return "ScrollView"; }

    ScrollView() = default;  // prefer create()

protected:
    void onTouchPhase(TouchEventType type, Touch* touch) override;
    // Moves the container by delta (allowed axes only, clamped); true when it moved.
    bool moveContainer(const Vec2& delta);

private:
    // Puts the container at position as it is (allowed axes only) and reports the move.
    bool placeContainer(const Vec2& position);
    Vec2 clampToBounds(const Vec2& position) const;
    // Where a drag by delta takes the container with bounce on: half speed past a bound.
    Vec2 rubberBand(const Vec2& delta) const;
    // No further past a bound than the overshoot limit.
    Vec2 limitOvershoot(const Vec2& position) const;
    bool isPastBounds() const;
    // Eases a container that is past a bound back onto it; false when it is within.
    bool bounceBack();
    void coast(float dt);
    void autoScrollTo(const Vec2& target, float time);
    void beginDrag(Touch* touch);
    void dragWith(Touch* touch);
    void release();
    void report(EventType type);
    void reportBounds(const Vec2& before);
    Vec2 allowed(const Vec2& delta) const;
    void drawScrollBar(Renderer* renderer, const AffineTransform& transform);

    Layout* m_inner = nullptr;
    Direction m_direction = Direction::VERTICAL;
    bool m_inertia = true;
    bool m_scrollBar = true;
    bool m_bounce = false;
    bool m_dragging = false;
    Touch* m_trackedTouch = nullptr;
    Vec2 m_velocity;
    double m_time = 0;
    double m_lastMoveTime = 0;
    Vec2 m_recentDelta;  // the drag over the last moments, for the release speed
    double m_recentStart = 0;
    bool m_autoScrolling = false;
    Vec2 m_autoFrom, m_autoTo;
    float m_autoTime = 0, m_autoElapsed = 0;
    EventCallback m_eventCallback;
};

}  // namespace ze::ui
