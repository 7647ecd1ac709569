/*
 * Turns the touches the event dispatcher hands over into press phases, highlighting and clicks.
 * The handlers bound in registerListener() share m_activeTouch: handleTouchBegan() claims a touch
 * there, and the others ignore any touch that isn't the claimed one. A phase normally goes through
 * deliver(), which tells the widget itself first and then its ancestors; once m_yielded is set,
 * only the ancestors hear of it. State is settled before callbacks run, because a callback may
 * re-enter the widget or remove it.
 */
#include "engine/ui/Widget.h"

#include <utility>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"

namespace ze::ui {

Widget* Widget::create()
{
    return createAndInit<Widget>();
}

Widget::Widget()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget()
{
    // The listener's lambdas hold a bare this, so it must leave the dispatcher before the widget's
    // memory goes.
    if (m_listener && m_listener->isRegistered())
        getEventDispatcher()->removeEventListener(m_listener.get());
}

bool Widget::init()
{
    return Node::init();
}

void Widget::registerListener()
{
    if (!m_listener) {
        m_listener = EventListenerTouchOneByOne::create();
        m_listener->onTouchBegan = [this](Touch* t, Event* e) { return handleTouchBegan(t, e); };
        m_listener->onTouchMoved = [this](Touch* t, Event* e) { handleTouchMoved(t, e); };
        m_listener->onTouchEnded = [this](Touch* t, Event* e) { handleTouchEnded(t, e); };
        m_listener->onTouchCancelled = [this](Touch* t, Event* e) { handleTouchCancelled(t, e); };
    }
    // setSwallowTouches() may have run before the listener existed, so the stored flag is applied
    // here.
    m_listener->setSwallowTouches(m_swallowTouches);
    if (!m_listener->isRegistered())
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener.get(), this);
}

void Widget::onEnter()
{
    // A clean-up drops the node's listeners; a widget put back into a tree takes touches again.
    if (m_touchEnabled)
        registerListener();
    Node::onEnter();
}

void Widget::onExit()
{
    // Dropped without a CANCELED report. A stale pointer here would make handleTouchBegan() refuse
    // every later touch.
    m_activeTouch = nullptr;
    m_yielded = false;
    setHighlighted(false);
    Node::onExit();
}

void Widget::setTouchEnabled(bool enabled)
{
    if (enabled == m_touchEnabled)
        return;
    m_touchEnabled = enabled;
    if (enabled) {
        registerListener();
    } else if (m_listener && m_listener->isRegistered()) {
        getEventDispatcher()->removeEventListener(m_listener.get());
        // This calls the cancel handler directly, so CANCELED is reported even though the listener
        // is already gone.
        cancelTouch();  // last: its callback may remove the widget and drop its last reference
    }
}

void Widget::setSwallowTouches(bool swallow)
{
    m_swallowTouches = swallow;
    if (m_listener)
        m_listener->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled)
{
    // Repeating the current state changes nothing, so a look set through setBright() survives it;
    // a real change overwrites that look.
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    setBright(enabled);
    if (!enabled)
        cancelTouch();  // last: its callback may remove the widget and drop its last reference
}

void Widget::setBright(bool bright)
{
    m_bright = bright;
    onPressStateChanged();
}

bool Widget::isVisibleInTree() const
{
    for (const Node* node = this; node; node = node->getParent())
        if (!node->isVisible())
            return false;
    return true;
}

bool Widget::isClippedAway(const Vec2& worldPoint) const
{
    // Starts at the parent, as hitTest() checks the widget's own rectangle. One clipping ancestor
    // that misses the point is enough to cut it away.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        auto* widget = dynamic_cast<const Widget*>(node);
        if (!widget || !widget->isClippingEnabled())
            continue;
        Vec2 local = widget->convertToNodeSpace(worldPoint);
        const Size& size = widget->getContentSize();
        if (!Rect(0, 0, size.width, size.height).containsPoint(local))
            return true;
    }
    return false;
}

bool Widget::hitTest(const Vec2& worldPoint) const
{
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0, 0, size.width, size.height).containsPoint(local) && !isClippedAway(worldPoint);
}

bool Widget::handleTouchBegan(Touch* touch, Event*)
{
    // One touch at a time: a second finger is refused while the first is held.
    if (m_activeTouch || !m_touchEnabled || !m_enabled || !isVisibleInTree() || !hitTest(touch->getLocation()))
        return false;
    // Claimed before deliver(), so that a BEGAN callback can already cancel or yield this touch.
    m_activeTouch = touch;
    m_touchBegan = touch->getLocation();
    setHighlighted(true);
    deliver(TouchEventType::BEGAN, touch);
    return true;
}

void Widget::handleTouchMoved(Touch* touch, Event*)
{
    if (touch != m_activeTouch)
        return;
    if (m_yielded) {
        propagateToAncestors(TouchEventType::MOVED, this, touch);
        return;
    }
    m_touchMoved = touch->getLocation();
    setHighlighted(hitTest(m_touchMoved));
    deliver(TouchEventType::MOVED, touch);
}

void Widget::handleTouchEnded(Touch* touch, Event*)
{
    if (touch != m_activeTouch)
        return;
    if (m_yielded) {
        m_activeTouch = nullptr;
        m_yielded = false;
        propagateToAncestors(TouchEventType::ENDED, this, touch);
        return;
    }
    m_touchEnded = touch->getLocation();
    // Worked out before setHighlighted(false) clears the flag it reads. On a widget 100 wide, a
    // press at x = 50 dragged to 120 loses the highlight: lifting there gives CANCELED, while
    // moving back to 90 and lifting gives ENDED and a click.
    bool inside = m_highlighted && hitTest(m_touchEnded);
    m_activeTouch = nullptr;
    setHighlighted(false);
    deliver(inside ? TouchEventType::ENDED : TouchEventType::CANCELED, touch, inside);
}

void Widget::handleTouchCancelled(Touch* touch, Event*)
{
    if (touch != m_activeTouch)
        return;
    m_activeTouch = nullptr;
    if (std::exchange(m_yielded, false)) {
        propagateToAncestors(TouchEventType::CANCELED, this, touch);
        return;
    }
    setHighlighted(false);
    deliver(TouchEventType::CANCELED, touch);
}

void Widget::yieldTouchToAncestors()
{
    if (!m_activeTouch || m_yielded)
        return;
    m_yielded = true;
    setHighlighted(false);
    RefPtr<Widget> keep(this);
    // Not sent through deliver(), which would tell the ancestors CANCELED too, although they go on
    // following this touch. m_activeTouch stays set so that later phases still match.
    onTouchPhase(TouchEventType::CANCELED, m_activeTouch);
    if (m_touchCallback)
        m_touchCallback(this, TouchEventType::CANCELED);
}

void Widget::cancelTouch()
{
    if (m_activeTouch)
        handleTouchCancelled(m_activeTouch, nullptr);
}

void Widget::deliver(TouchEventType type, Touch* touch, bool clicked)
{
    // Any of the callbacks may remove the widget and so drop its last reference.
    RefPtr<Widget> keep(this);
    onTouchPhase(type, touch);
    if (m_touchCallback)
        m_touchCallback(this, type);
    propagateToAncestors(type, this, touch);
    // The click comes after the ancestors have heard ENDED, and still fires if an earlier callback
    // disabled or removed the widget.
    if (clicked) {
        onClicked();
        if (m_clickCallback)
            m_clickCallback(this);
    }
}

void Widget::propagateToAncestors(TouchEventType type, Widget* sender, Touch* touch)
{
    // Plain nodes are skipped and only the nearest widget is told; the base interceptTouchEvent()
    // passes the phase further up with the same sender. An override that doesn't call the base
    // ends the chain there.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node)) {
            RefPtr<Widget> keep(widget);
            widget->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    propagateToAncestors(type, sender, touch);
}

void Widget::setHighlighted(bool highlighted)
{
    // Every move sets the highlight, so this keeps the hook to real changes.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    onPressStateChanged();
}

Sprite* Widget::loadPicture(const std::string& name, TextureResType type)
{
    if (name.empty())
        return nullptr;
    return type == TextureResType::PLIST ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
}

void Widget::drawPart(Node* part, Renderer* renderer, const AffineTransform& transform, const Size& box) const
{
    // An empty part has nothing to show, and its size is a divisor below.
    if (!part || part->getContentSize().width <= 0 || part->getContentSize().height <= 0)
        return;
    const Size& own = part->getContentSize();
    part->setOpacity(getDisplayedOpacity());
    part->setColor(getDisplayedColor());
    // A 50 x 30 part on a 200 x 60 box is scaled by 4 across and 2 up, so proportions aren't kept.
    AffineTransform stretch = AffineTransform::scale(box.width / own.width, box.height / own.height);
    part->draw(renderer, stretch.concat(transform));
}

}  // namespace ze::ui
