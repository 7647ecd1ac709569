/*
 * Scrolls by moving an inner container, which holds the children, behind the view's rectangle. At
 * 0 the container shows its left or bottom end; at the lowest position, view size minus container
 * size, it shows its right end or top. Touches, received directly or through a child widget, run
 * beginDrag(), dragWith() and release(), after which update() plays an automatic scroll or
 * inertia. These moves go through placeContainer(), which reports events, while jumps and size
 * changes place the container without any.
 */
#include "engine/ui/ScrollView.h"

#include <cmath>

#include "engine/math/TweenFunction.h"
#include "engine/events/Touch.h"
#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace ze::ui {

namespace {
constexpr float kDeceleration = 4;     // per second: the release speed falls by e every 1/4 s
constexpr float kStopSpeed = 5;        // design units per second
constexpr double kSpeedWindow = 0.1;   // seconds of drag that set the release speed
constexpr float kScrollBarWidth = 4;
constexpr float kRubberBand = 0.5f;              // container distance per finger distance past a bound
constexpr float kMaxOvershoot = 0.25f;           // of the view's size
constexpr float kOvershootDeceleration = 24;     // per second: inertia past a bound dies within ~0.15 s
constexpr float kOvershootStopSpeed = 60;        // design units per second

// One axis of a drag with bounce on: the part of the move beyond [low, high] counts half.
float bandAxis(float position, float delta, float low, float high)
{
    // With high at 0, a move of 30 from -10 aims at 20 and ends at 10, as only the part past the
    // bound is halved. Once outside, the whole move is halved, on the way back too: from 20, a
    // move of -10 ends at 15.
    float target = position + delta;
    if (target > high) {
        float from = std::max(position, high);
        return from + (target - from) * kRubberBand;
    }
    if (target < low) {
        float from = std::min(position, low);
        return from + (target - from) * kRubberBand;
    }
    return target;
}

// Whether a move from before to now reached edge (or passed it) coming from the inside.
bool reached(float before, float now, float edge, bool upwards)
{
    // The strict test on before keeps a container that rests on the edge, or returns from beyond
    // it, from reporting again.
    return upwards ? before < edge && now >= edge : before > edge && now <= edge;
}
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
    // Set only after the add. Were it set earlier, addChild() would send the container into
    // itself.
    m_inner = inner;
    setClippingEnabled(true);
    setTouchEnabled(true);
    // update() drives inertia and automatic scrolls, and also the clock by which a drag's speed is
    // measured.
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
    // A view that has grown may need a larger container, and the bounds change with it. The
    // container is null until init() has made it.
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
    // y is the container's bottom edge: growing from 400 to 500 lowers it by 100, and the top
    // stays put.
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
    // A view of 200 over a container of 500 gives -300. The limit of 0 keeps low from passing the
    // upper bound, as std::clamp() requires.
    return Vec2(std::min(0.f, view.width - inner.width), std::min(0.f, view.height - inner.height));
}

Vec2 ScrollView::clampToBounds(const Vec2& position) const
{
    Vec2 low = getMinContainerPosition();
    return Vec2(std::clamp(position.x, low.x, 0.f), std::clamp(position.y, low.y, 0.f));
}

Vec2 ScrollView::limitOvershoot(const Vec2& position) const
{
    Vec2 low = getMinContainerPosition();
    // A quarter of the view past either bound: with a height of 200 and low at -300, y may go from
    // -350 to 50.
    float x = getContentSize().width * kMaxOvershoot, y = getContentSize().height * kMaxOvershoot;
    return Vec2(std::clamp(position.x, low.x - x, x), std::clamp(position.y, low.y - y, y));
}

bool ScrollView::isPastBounds() const
{
    // An exact comparison works because a container on a bound was given the clamped value itself.
    return clampToBounds(m_inner->getPosition()) != m_inner->getPosition();
}

void ScrollView::setInnerContainerPosition(const Vec2& position)
{
    m_inner->setPosition(clampToBounds(position));
}

void ScrollView::setBounceEnabled(bool enabled)
{
    m_bounce = enabled;
    // With bounce off the container may not stay outside, so an ease back under way is cut short
    // and the container put on the bound at once.
    if (!enabled && isPastBounds()) {
        stopScroll();
        setInnerContainerPosition(m_inner->getPosition());
    }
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
    // Percent counts from the top, where y is lowest: with low at -300, 0 gives -300, 25 gives
    // -225 and 100 gives 0.
    setInnerContainerPosition(Vec2(m_inner->getPositionX(), low * (1 - std::clamp(percent, 0.f, 100.f) / 100)));
}

void ScrollView::jumpToPercentHorizontal(float percent)
{
    stopScroll();
    float low = getMinContainerPosition().x;
    // Percent counts from the left, where x is 0, so nothing is inverted: with low at -300, 25
    // gives -75.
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

// Only records the scroll; update() carries it out. Inertia is dropped first so that the two do
// not compete. The target is not clamped here, so callers pass one within the bounds. A time of 0
// or less arrives at the next update.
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
    // Clamping first means that a push against a bound changes nothing and returns false, which
    // coast() takes as its sign to stop.
    return placeContainer(clampToBounds(m_inner->getPosition() + allowed(delta)));
}

bool ScrollView::placeContainer(const Vec2& position)
{
    Vec2 before = m_inner->getPosition();
    // Exactly position on the allowed axes, so that a bound is met exactly.
    Vec2 axes = allowed(Vec2(1, 1));
    // An axis closed by the direction keeps its old coordinate, even when the caller's position
    // differs there.
    Vec2 target(axes.x != 0 ? position.x : before.x, axes.y != 0 ? position.y : before.y);
    if (target == before)
        return false;
    m_inner->setPosition(target);
    report(EventType::SCROLLING);
    reportBounds(before);
    return true;
}

Vec2 ScrollView::rubberBand(const Vec2& delta) const
{
    const Vec2& position = m_inner->getPosition();
    Vec2 low = getMinContainerPosition();
    Vec2 move = allowed(delta);
    return limitOvershoot(Vec2(bandAxis(position.x, move.x, low.x, 0), bandAxis(position.y, move.y, low.y, 0)));
}

bool ScrollView::bounceBack()
{
    Vec2 now = m_inner->getPosition();
    Vec2 target = clampToBounds(now);
    if (target == now)
        return false;
    // Started before the events go out, so a handler that stops this scroll or starts its own has
    // the last word. It also clears the velocity.
    autoScrollTo(target, kBounceTime);
    Vec2 low = getMinContainerPosition();
    // A container below its lowest y leaves a gap at the view's top, hence TOP here; above 0 the
    // gap is at the bottom.
    if (now.y < low.y)
        report(EventType::BOUNCE_TOP);
    if (now.y > 0)
        report(EventType::BOUNCE_BOTTOM);
    if (now.x > 0)
        report(EventType::BOUNCE_LEFT);
    if (now.x < low.x)
        report(EventType::BOUNCE_RIGHT);
    return true;
}

void ScrollView::reportBounds(const Vec2& before)
{
    Vec2 now = m_inner->getPosition();
    Vec2 low = getMinContainerPosition();
    // Only an axis with something to scroll has ends to reach.
    if (low.y < 0 && reached(before.y, now.y, low.y, false))
        report(EventType::SCROLL_TO_TOP);
    if (low.y < 0 && reached(before.y, now.y, 0, true))
        report(EventType::SCROLL_TO_BOTTOM);
    if (low.x < 0 && reached(before.x, now.x, 0, true))
        report(EventType::SCROLL_TO_LEFT);
    if (low.x < 0 && reached(before.x, now.x, low.x, false))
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
    // A finger put down catches a container that is still moving.
    stopScroll();
    m_recentDelta = Vec2();
    m_recentStart = m_lastMoveTime = m_time;
}

void ScrollView::dragWith(Touch* touch)
{
    m_dragging = true;
    // Both points are converted before subtracting, so the move is in the view's own units even
    // when the view is scaled.
    Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    // Once the window has lasted over 0.1 s a new one begins, dated from the last move, since that
    // is when the present delta began to build up. The release speed thus follows the latest
    // motion and not the whole drag.
    if (m_time - m_recentStart > kSpeedWindow) {
        m_recentDelta = Vec2();
        m_recentStart = m_lastMoveTime;
    }
    m_recentDelta += delta;
    m_lastMoveTime = m_time;
    if (m_bounce)
        placeContainer(rubberBand(delta));
    else
        moveContainer(delta);
}

void ScrollView::release()
{
    // A flick can begin and end within one update, so the span is held at 1/60 s or more: 30 units
    // then give 1800 per second and not a division by zero.
    double span = std::max(m_time - m_recentStart, 1.0 / 60);
    // A finger held still for 0.1 s before it lifts leaves no inertia.
    bool fresh = m_time - m_lastMoveTime < kSpeedWindow;
    m_velocity = m_inertia && m_dragging && fresh ? allowed(m_recentDelta / float(span)) : Vec2();
    m_dragging = false;
    m_trackedTouch = nullptr;
    // Past a bound this starts the ease back and drops the velocity just set; within the bounds
    // the velocity stays for coast().
    if (m_bounce)
        bounceBack();
}

void ScrollView::onTouchPhase(TouchEventType type, Touch* touch)
{
    // A second finger is ignored while the first is being followed.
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

// Follows a touch that began on a child widget. The child keeps it until the finger has gone
// kDragThreshold from its start; then the view takes over. beginDrag() must have accepted the
// touch, or its later phases are ignored here.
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
            // Happens once per drag, because dragWith() sets m_dragging right after.
            sender->yieldTouchToAncestors();
        }
        dragWith(touch);
        return;
    }
    // An end or a cancel, also for a mere tap, which leaves no velocity as m_dragging is still
    // false.
    release();
}

void ScrollView::onExit()
{
    m_trackedTouch = nullptr;
    m_dragging = false;
    // Dropped mid-drag past a bound: nothing would bring it back.
    if (isPastBounds()) {
        stopScroll();
        setInnerContainerPosition(m_inner->getPosition());
    }
    Layout::onExit();
}

void ScrollView::update(float dt)
{
    m_time += dt;
    if (m_autoScrolling) {
        m_autoElapsed += dt;
        // A time of 0 counts as finished at once, which also avoids the division.
        float t = m_autoTime > 0 ? std::min(m_autoElapsed / m_autoTime, 1.f) : 1.f;
        // Only the steps on the way are eased; the last one uses the target itself, so that
        // rounding cannot leave the container just beside a bound.
        float eased = tweenfunc::quadEaseOut(t);
        // Not clamped: a bounce eases back from past a bound.
        placeContainer(t >= 1 ? m_autoTo : m_autoFrom + (m_autoTo - m_autoFrom) * eased);
        if (t >= 1)
            m_autoScrolling = false;
        return;
    }
    if (!m_dragging && m_velocity != Vec2())
        coast(dt);
}

void ScrollView::coast(float dt)
{
    if (!m_bounce) {
        // Without bounce, a step that moves nothing means the bound is met, and the rest of the
        // inertia is dropped.
        if (!moveContainer(m_velocity * dt)) {
            m_velocity = Vec2();  // against a bound
            return;
        }
    } else {
        bool moved = placeContainer(limitOvershoot(m_inner->getPosition() + allowed(m_velocity * dt)));
        if (isPastBounds()) {
            // Out there the inertia brakes hard, then the container eases back.
            m_velocity *= std::exp(-kOvershootDeceleration * dt);
            // At the overshoot limit the container can stand still while its speed is still high,
            // so a step without movement starts the return as well.
            if (!moved || m_velocity.length() < kOvershootStopSpeed)
                bounceBack();
            return;
        }
    }
    // The exponential makes braking independent of the frame rate: two steps of 1/60 s slow it as
    // much as one of 1/30 s.
    m_velocity *= std::exp(-kDeceleration * dt);
    if (m_velocity.length() < kStopSpeed)
        m_velocity = Vec2();
}

void ScrollView::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    // The bars come after this call, so they lie over the content and outside the view's own
    // scissor rectangle.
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
        // The bar is to the view as the view is to the container: a view of 200 over 500 gives a
        // bar of 80. The test on low ensures that the container is larger than the view, so the
        // divisor is positive.
        float length = view.height * view.height / inner.height;
        // Travel runs from 0 at the top, where y equals low, to 120 at the bottom in that example;
        // y of -150 with low at -300 gives 60. The clamp keeps the bar inside the view during an
        // overshoot.
        float along = (view.height - length) * std::clamp(1 - m_inner->getPositionY() / low.y, 0.f, 1.f);
        float top = view.height - along;
        bar(view.width - kScrollBarWidth - 2, top - length, view.width - 2, top);
    }
    if (low.x < 0 && m_direction != Direction::VERTICAL) {
        float length = view.width * view.width / inner.width;
        // Not inverted, since the left end is at x 0.
        float along = (view.width - length) * std::clamp(m_inner->getPositionX() / low.x, 0.f, 1.f);
        bar(along, 2, along + length, 2 + kScrollBarWidth);
    }
}

}  // namespace ze::ui
