#pragma once

#include <functional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace ze {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
class Event;
}  // namespace ze

namespace ze::ui {

// Where a widget's picture comes from: a picture file, or a frame of the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

// The base of every layout widget: touch handling through the engine's event dispatcher (one
// scene-graph listener per touch-enabled widget, so widgets drawn on top hear a touch first and
// a swallowing one hides it from what lies below), an enabled state, and the touch callback.
//
// A widget takes a touch that begins inside its content rectangle while it and all its
// ancestors are visible and no clipping ancestor cuts the point away. It then reports MOVED for
// every move, and ENDED when the touch is lifted inside it or CANCELED when lifted outside (or
// when an enclosing scroll view takes the touch over). The widget never changes its own scale:
// a press effect is the callback's business.
class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    static Widget* create();
    bool init() override;
    ~Widget() override;

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return m_swallowTouches; }

    // A disabled widget takes no touches (and buttons show their disabled picture).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // Bright or dimmed look, without changing whether touches are taken.
    virtual void setBright(bool bright);
    bool isBright() const { return m_bright; }
    // Whether the touch in progress is (still) over the widget.
    bool isHighlighted() const { return m_highlighted; }

    void addTouchEventListener(const TouchCallback& callback) { m_touchCallback = callback; }
    // Called after ENDED, with the widget as sender.
    void addClickEventListener(const ClickCallback& callback) { m_clickCallback = callback; }

    // Inside the content rectangle, with every ancestor visible and no clipping ancestor
    // excluding the point.
    virtual bool hitTest(const Vec2& worldPoint) const;
    bool isClippedAway(const Vec2& worldPoint) const;
    bool isVisibleInTree() const;
    // Panels that clip their children also cut away touches outside their rectangle.
    virtual bool isClippingEnabled() const { return false; }

    // Ends the touch in progress with CANCELED.
    void cancelTouch();
    // Reports CANCELED for the touch in progress and from then on only passes its phases on
    // to the ancestors (an enclosing scroll view dragging with it) until it ends.
    void yieldTouchToAncestors();

    // The touch position where the current touch began / is now (design space).
    const Vec2& getTouchBeganPosition() const { return m_touchBegan; }
    const Vec2& getTouchMovePosition() const { return m_touchMoved; }
    const Vec2& getTouchEndPosition() const { return m_touchEnded; }

    void onEnter() override;
    // Forgets a touch in progress: a widget taken out of the tree mid-press must take touches
    // again when it comes back.
    void onExit() override;
    const char* getTypeName() const override { return "Widget"; }

    // A touch seen by a child widget, offered to its ancestors (scroll views drag with it).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

public:
    Widget();  // prefer create()

protected:
    // Hooks for subclasses: the highlighted state changed, the widget was pressed or released.
    virtual void onPressStateChanged() {}
    virtual void onTouchPhase(TouchEventType type, Touch* touch) {}
    virtual void onClicked() {}

    bool handleTouchBegan(Touch* touch, Event* event);
    void handleTouchMoved(Touch* touch, Event* event);
    void handleTouchEnded(Touch* touch, Event* event);
    void handleTouchCancelled(Touch* touch, Event* event);
    // Reports a phase to the widget's hooks, its callbacks and its ancestors, then the click when clicked.
    void deliver(TouchEventType type, Touch* touch, bool clicked = false);
    // Offers a phase of sender's touch to the nearest widget ancestor.
    void propagateToAncestors(TouchEventType type, Widget* sender, Touch* touch);
    void registerListener();
    void setHighlighted(bool highlighted);
    // Draws a picture or label the widget owns (not a child, so it stays out of look-ups and the
    // tree dump) stretched onto box, tinted with the widget's displayed colour and opacity.
    // A picture file, or a sprite frame; null with a log line when there is none of that name.
    static Sprite* loadPicture(const std::string& name, TextureResType type);
    void drawPart(Node* part, Renderer* renderer, const AffineTransform& transform, const Size& box) const;

    RefPtr<EventListenerTouchOneByOne> m_listener;
    TouchCallback m_touchCallback;
    ClickCallback m_clickCallback;
    bool m_touchEnabled = false;
    bool m_swallowTouches = true;
    bool m_enabled = true;
    bool m_bright = true;
    bool m_highlighted = false;
    Touch* m_activeTouch = nullptr;
    bool m_yielded = false;
    Vec2 m_touchBegan, m_touchMoved, m_touchEnded;
};

}  // namespace ze::ui
