#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/actions/TweenFunction.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace ze::ui {

namespace {
constexpr float kDeceleration = 4;     // per second: the release speed falls by e every 1/4 s
constexpr float kStopSpeed = 5;        // design units per second
constexpr double kSpeedWindow = 0.1;   // seconds of drag that set the release speed
constexpr float kScrollBarWidth = 4;
}  // namespace

ScrollView* ScrollView::create()
{
    return createAndInit<ScrollView>();
}

bool ScrollView::init()
{
    if (!Layout::init())
        return false;
    // Node's overloads call each other virtually: add the container before it takes children.
    Layout* inner = Layout::create();
    Layout::addChild(inner, 0);
    m_inner = inner;
    setClippingEnabled(true);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (m_inner)
        m_inner->addChild(child, localZOrder, name);
    else
        Layout::addChild(child, localZOrder, name);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup)
{
    m_inner->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::setContentSize(const Size& size)
{
    Layout::setContentSize(size);
    if (m_inner)
        setInnerContainerSize(m_inner->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size)
{
    const Size& view = getContentSize();
    const Size& old = m_inner->getContentSize();
    Size fitted(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the top edge where it was on screen.
    Vec2 position = m_inner->getPosition();
    position.y -= fitted.height - old.height;
    m_inner->setContentSize(fitted);
    setInnerContainerPosition(old.height > 0 ? position : Vec2(0, view.height - fitted.height));
}

const Size& ScrollView::getInnerContainerSize() const
{
    return m_inner->getContentSize();
}

Vec2 ScrollView::getMinContainerPosition() const
{
    const Size& view = getContentSize();
    const Size& inner = m_inner->getContentSize();
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    Vec2 low = getMinContainerPosition();
    m_inner->setPosition(Vec2(std::clamp(position.x, low.x, 0.f), std::clamp(position.y, low.y, 0.f)));
}

const Vec2& ScrollView::getInnerContainerPosition() const
{
    return m_inner->getPosition();
}

void ScrollView::stopScroll()
{
    m_velocity = Vec2();
    m_autoScrolling = false;
}

void ScrollView::jumpToTop()
{
    jumpToPercentVertical(0);
}

void ScrollView::jumpToBottom()
{
    jumpToPercentVertical(100);
}

void ScrollView::jumpToLeft()
{
    jumpToPercentHorizontal(0);
}

void ScrollView::jumpToRight()
{
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent)
{
    stopScroll();
    float low = getMinContainerPosition().y;
    setInnerContainerPosition(Vec2(m_inner->getPositionX(), low * (1 - std::clamp(percent, 0.f, 100.f) / 100)));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    stopScroll();
    float low = getMinContainerPosition().x;
    setInnerContainerPosition(Vec2(low * std::clamp(percent, 0.f, 100.f) / 100, m_inner->getPositionY()));
}

void ScrollView::scrollToPercentVertical(float percent, float time)
{
    float low = getMinContainerPosition().y;
    autoScrollTo(Vec2(m_inner->getPositionX(), low * (1 - std::clamp(percent, 0.f, 100.f) / 100)), time);
}

void ScrollView::scrollToPercentHorizontal(float percent, float time)
{
    float low = getMinContainerPosition().x;
    autoScrollTo(Vec2(low * std::clamp(percent, 0.f, 100.f) / 100, m_inner->getPositionY()), time);
}

void ScrollView::autoScrollTo(const Vec2& target, float time)
{
    stopScroll();
    m_autoFrom = m_inner->getPosition();
    m_autoTo = target;
    m_autoTime = std::max(time, 0.f);
    m_autoElapsed = 0;
    m_autoScrolling = true;
}

Vec2 ScrollView::allowed(const Vec2& delta) const
{
    switch (m_direction) {
    case Direction::VERTICAL:
        return Vec2(0, delta.y);
    case Direction::HORIZONTAL:
        return Vec2(delta.x, 0);
    case Direction::BOTH:
        return delta;
    case Direction::NONE:
        break;
    }
    return Vec2();
}

bool ScrollView::moveContainer(const Vec2& delta)
{
    Vec2 before = m_inner->getPosition();
    setInnerContainerPosition(before + allowed(delta));
    if (m_inner->getPosition() == before)
        return false;
    report(EventType::SCROLLING);
    reportBounds(before);
    return true;
}

void ScrollView::reportBounds(const Vec2& before)
{
    Vec2 now = m_inner->getPosition();
    Vec2 low = getMinContainerPosition();
    if (now.y != before.y && now.y == low.y)
        report(EventType::SCROLL_TO_TOP);
    if (now.y != before.y && now.y == 0 && low.y < 0)
        report(EventType::SCROLL_TO_BOTTOM);
    if (now.x != before.x && now.x == 0 && low.x < 0)
        report(EventType::SCROLL_TO_LEFT);
    if (now.x != before.x && now.x == low.x)
        report(EventType::SCROLL_TO_RIGHT);
}

void ScrollView::report(EventType type)
{
    if (m_eventCallback)
        m_eventCallback(this, type);
}

void ScrollView::beginDrag(Touch* touch)
{
    m_trackedTouch = touch;
    m_dragging = false;
    stopScroll();
    m_recentDelta = Vec2();
    m_recentStart = m_lastMoveTime = m_time;
}

void ScrollView::dragWith(Touch* touch)
{
    m_dragging = true;
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (m_time - m_recentStart > kSpeedWindow) {
        m_recentDelta = Vec2();
        m_recentStart = m_lastMoveTime;
    }
    m_recentDelta += delta;
    m_lastMoveTime = m_time;
    moveContainer(delta);
}

void ScrollView::release()
{
    double span = std::max(m_time - m_recentStart, 1.0 / 60);
    bool fresh = m_time - m_lastMoveTime < kSpeedWindow;
    m_velocity = m_inertia && m_dragging && fresh ? allowed(m_recentDelta / float(span)) : Vec2();
    m_dragging = false;
    m_trackedTouch = nullptr;
}

void ScrollView::onTouchPhase(TouchEventType type, Touch* touch)
{
    if (m_trackedTouch && touch != m_trackedTouch)
        return;
    switch (type) {
    case TouchEventType::BEGAN:
        beginDrag(touch);
        break;
    case TouchEventType::MOVED:
        dragWith(touch);
        break;
    case TouchEventType::ENDED:
    case TouchEventType::CANCELED:
        release();
        break;
    }
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch)
{
    if (type == TouchEventType::BEGAN) {
        if (!m_trackedTouch && isTouchEnabled() && isEnabled())
            beginDrag(touch);
        return;
    }
    if (touch != m_trackedTouch)
        return;
    if (type == TouchEventType::MOVED) {
        if (!m_dragging) {
            if (touch->getLocation().distance(touch->getStartLocation()) < kDragThreshold)
                return;
            sender->yieldTouchToAncestors();
        }
        dragWith(touch);
        return;
    }
    release();
}

void ScrollView::onExit()
{
    m_trackedTouch = nullptr;
    m_dragging = false;
    Layout::onExit();
}

void ScrollView::update(float dt)
{
    m_time += dt;
    if (m_autoScrolling) {
        m_autoElapsed += dt;
        float t = m_autoTime > 0 ? std::min(m_autoElapsed / m_autoTime, 1.f) : 1.f;
        float eased = tweenfunc::quadEaseOut(t);
        Vec2 target = m_autoFrom + (m_autoTo - m_autoFrom) * eased;
        moveContainer(target - m_inner->getPosition());
        if (t >= 1)
            m_autoScrolling = false;
        return;
    }
    if (m_dragging || m_velocity == Vec2())
        return;
    if (!moveContainer(m_velocity * dt)) {
        m_velocity = Vec2();  // against a bound
        return;
    }
    m_velocity *= std::exp(-kDeceleration * dt);
    if (m_velocity.length() < kStopSpeed)
        m_velocity = Vec2();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    Layout::visit(renderer, parentTransform);
    if (m_scrollBar && isVisible() && renderer)
        drawScrollBar(renderer, getNodeToParentTransform().concat(parentTransform));
}

void ScrollView::drawScrollBar(Renderer* renderer, const AffineTransform& transform)
{
    const Size& view = getContentSize();
    const Size& inner = m_inner->getContentSize();
    Vec2 low = getMinContainerPosition();
    auto bar = [&](float x0, float y0, float x1, float y1) {
        Quad q;
        q.bl.position = transform.apply(Vec2(x0, y0));
        q.br.position = transform.apply(Vec2(x1, y0));
        q.tl.position = transform.apply(Vec2(x0, y1));
        q.tr.position = transform.apply(Vec2(x1, y1));
        q.bl.color = q.br.color = q.tl.color = q.tr.color = premultipliedColor(Color3B(52, 52, 52), 
            uint8_t(150 * getDisplayedOpacity() / 255));
        renderer->addQuad(q, RenderState());
    };
    if (low.y < 0 && m_direction != Direction::HORIZONTAL) {
        float length = view.height * view.height / inner.height;
        float along = (view.height - length) * (1 - m_inner->getPositionY() / low.y);
        float top = view.height - along;
        bar(view.width - kScrollBarWidth - 2, top - length, view.width - 2, top);
    }
    if (low.x < 0 && m_direction != Direction::VERTICAL) {
        float length = view.width * view.width / inner.width;
        float along = (view.width - length) * (m_inner->getPositionX() / low.x);
        bar(along, 2, along + length, 2 + kScrollBarWidth);
    }
}

}  // namespace ze::ui
