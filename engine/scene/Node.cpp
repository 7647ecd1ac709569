/*
 * Implements the tree that scenes are built from: placement, cascading colour and opacity, child
 * ownership, life cycle and drawing. Setters mark the cached transform dirty or push displayed
 * colours down at once, while child sorting waits for the next visit(). A parent holds one
 * reference to each child, taken in insertChild() and given back in detachChild() or the
 * destructor. Actions, callbacks and listeners live in the director's keepers, registered under
 * the node's pointer; onEnter() resumes them, onExit() pauses them and cleanup() removes them.
 * visit() carries the accumulated transform from parent to child.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace ze {

namespace {
uint64_t g_nextOrderOfArrival = 1;  // gives equal z-orders a stable order of insertion
}

Node* Node::create()
{
    return createAndInit<Node>();
}

Node::Node()
{
    Director* director = Director::getInstance();
    m_scheduler = director->getScheduler();
    m_actions = director->getActionHost();
    m_listeners = director->getListenerRegistry();
    // The node holds its own references because its destructor still calls the keepers, and it may
    // outlive the director.
    m_scheduler->retain();
    m_actions->retain();
    m_listeners->retain();
}

bool Node::init()
{
    return true;
}

Node::~Node()
{
    for (Node* child : m_children) {
        // A child retained elsewhere survives the release and must not keep a pointer to this dead
        // parent.
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    if (m_userObject)
        m_userObject->release();
    // The keepers know this node by its raw pointer, and update callbacks capture it, so its
    // entries must go before the memory does.
    m_actions->removeAllActionsFromTarget(this);
    m_scheduler->unscheduleAllForTarget(this);
    m_listeners->removeEventListenersForTarget(this);
    m_scheduler->release();
    m_actions->release();
    m_listeners->release();
}

// --- transform ---------------------------------------------------------------------------

void Node::setPosition(const Vec2& position)
{
    m_position = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor)
{
    m_anchorPoint = anchor;
    markTransformDirty();
}

Vec2 Node::getAnchorPointInPoints() const
{
    return Vec2(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setIgnoreAnchorPointForPosition(bool ignore)
{
    m_ignoreAnchorPointForPosition = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& size)
{
    m_contentSize = size;
    markTransformDirty();
}

void Node::setScale(float scale)
{
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY)
{
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX)
{
    m_scaleX = scaleX;
    markTransformDirty();
}

void Node::setScaleY(float scaleY)
{
    m_scaleY = scaleY;
    markTransformDirty();
}

void Node::setRotation(float degrees)
{
    m_rotation = degrees;
    markTransformDirty();
}

AffineTransform Node::getNodeToParentTransform() const
{
    // The cache depends only on this node's own fields. A moving parent does not dirty it, since
    // the result is relative to the parent.
    if (!m_transformDirty)
        return m_transform;
    Vec2 anchor = getAnchorPointInPoints();
    // The sign is flipped so that positive degrees turn clockwise with y pointing up: at 90, cs is
    // 0 and sn is -1, and the x axis (1, 0) maps to (0, -1).
    double radians = -m_rotation * M_PI / 180.0;
    float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
    AffineTransform t;
    t.a = cs * m_scaleX;
    t.b = sn * m_scaleX;
    t.c = -sn * m_scaleY;
    t.d = cs * m_scaleY;
    // The anchor lands on the position and is the pivot of scale and rotation; a node that
    // ignores its anchor for position puts its content origin on the position instead.
    Vec2 mappedAnchor(t.a * anchor.x + t.c * anchor.y, t.b * anchor.x + t.d * anchor.y);
    Vec2 placed = m_ignoreAnchorPointForPosition ? m_position + anchor : m_position;
    // For a 100 x 50 node with anchor (0.5, 0.5), scale 2 and no rotation, the anchor (50, 25)
    // maps to (100, 50). Placed at (200, 100), the translation is (100, 50). When the anchor is
    // ignored for position, placed becomes (250, 125) and the translation (150, 75), so at scale 1
    // the origin would sit exactly at (200, 100).
    t.tx = placed.x - mappedAnchor.x;
    t.ty = placed.y - mappedAnchor.y;
    m_transform = t;
    m_transformDirty = false;
    return t;
}

AffineTransform Node::getParentToNodeTransform() const
{
    return getNodeToParentTransform().inverse();
}

AffineTransform Node::getNodeToWorldTransform() const
{
    AffineTransform t = getNodeToParentTransform();
    // Goes from the nearest parent to the root, since each concat applies the next outer transform
    // after those gathered so far.
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = t.concat(p->getNodeToParentTransform());
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const
{
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const
{
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const
{
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const
{
    // Measures from the anchor instead of the content origin: in a 100 x 50 node anchored at its
    // centre, node point (50, 25) becomes (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const
{
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const
{
    // The box is in the parent's coordinates and covers this node's content size only, not its
    // children.
    return getNodeToParentTransform().applyToRect(Rect(Vec2(), m_contentSize));
}

// --- appearance --------------------------------------------------------------------------

void Node::setVisible(bool visible)
{
    m_visible = visible;
}

void Node::setOpacity(uint8_t opacity)
{
    m_opacity = opacity;
    // A missing or non-cascading parent counts as fully opaque, so the node shows its own opacity.
    uint8_t parentOpacity = m_parent && m_parent->isCascadeOpacityEnabled() ? m_parent->getDisplayedOpacity() : 255;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // Integer division rounds down: 128 under a parent at 128 gives 16384 / 255 = 64. m_opacity
    // itself stays untouched, so the product can be redone whenever the parent changes.
    m_displayedOpacity = static_cast<uint8_t>(m_opacity * parentOpacity / 255);
    // Children of a node that does not cascade were computed against 255 when added or when
    // cascading was switched off, so a change here does not concern them.
    if (!m_cascadeOpacity)
        return;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(m_displayedOpacity);
}

void Node::setCascadeOpacityEnabled(bool enabled)
{
    if (m_cascadeOpacity == enabled)
        return;
    m_cascadeOpacity = enabled;
    // Switching off recomputes the children against 255, which gives them back their own opacity;
    // switching on applies this node's displayed value.
    uint8_t pushed = enabled ? m_displayedOpacity : 255;
    for (Node* child : m_children)
        child->updateDisplayedOpacity(pushed);
}

void Node::setColor(const Color3B& color)
{
    m_color = color;
    Color3B parentColor = m_parent && m_parent->isCascadeColorEnabled() ? m_parent->getDisplayedColor() : Color3B::white();
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor)
{
    // Scales each channel as opacity is scaled, so a white parent (255) leaves the colour as it is
    // and a black one turns it black.
    m_displayedColor = Color3B(static_cast<uint8_t>(m_color.r * parentColor.r / 255),
                               static_cast<uint8_t>(m_color.g * parentColor.g / 255),
                               static_cast<uint8_t>(m_color.b * parentColor.b / 255));
    if (!m_cascadeColor)
        return;
    for (Node* child : m_children)
        child->updateDisplayedColor(m_displayedColor);
}

void Node::setCascadeColorEnabled(bool enabled)
{
    if (m_cascadeColor == enabled)
        return;
    m_cascadeColor = enabled;
    // White is the neutral parent colour, as 255 is the neutral opacity.
    Color3B pushed = enabled ? m_displayedColor : Color3B::white();
    for (Node* child : m_children)
        child->updateDisplayedColor(pushed);
}

void Node::setUserObject(Ref* object)
{
    // Retaining before releasing keeps the object alive when the same one is set again and this
    // node holds its last reference.
    if (object)
        object->retain();
    if (m_userObject)
        m_userObject->release();
    m_userObject = object;
}

// --- hierarchy ---------------------------------------------------------------------------

void Node::addChild(Node* child)
{
    // The shorter overloads fill in the child's present z-order or name; a null child is passed on
    // and rejected further down.
    addChild(child, child ? child->m_localZOrder : 0);
}

void Node::addChild(Node* child, int localZOrder)
{
    addChild(child, localZOrder, child ? child->m_name : std::string());
}

void Node::addChild(Node* child, int localZOrder, int tag)
{
    if (!child)
        return;
    child->setTag(tag);
    addChild(child, localZOrder, child->m_name);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name)
{
    if (!child || child == this)
        return;
    // A child has one parent at a time: to move it, remove it first, without cleanup if its
    // actions should survive.
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent; not added");
        return;
    }
    child->setName(name);
    insertChild(child, localZOrder);
    // A child joining a running parent enters at once; otherwise it waits for the parent's own
    // onEnter(). Both calls come after the insertion, so the child's callbacks already see its
    // parent.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z)
{
    child->retain();
    child->m_parent = this;
    child->m_localZOrder = z;
    // Each insertion takes a new number, so a child removed and added again lands after its
    // siblings of equal z-order.
    child->m_orderOfArrival = g_nextOrderOfArrival++;
    m_children.push_back(child);
    m_reorderChildDirty = true;
    // The displayed values still reflect the former parent, or none, and are recomputed for the
    // whole subtree where it cascades.
    child->updateDisplayedOpacity(m_cascadeOpacity ? m_displayedOpacity : 255);
    child->updateDisplayedColor(m_cascadeColor ? m_displayedColor : Color3B::white());
}

Node* Node::getChildByTag(int tag) const
{
    // INVALID_TAG is refused rather than searched for, so it cannot match a child that carries it.
    if (tag == INVALID_TAG)
        return nullptr;
    // With duplicate tags the first child in the current order wins, and a later sort can change
    // which one that is.
    for (Node* child : m_children)
        if (child->m_tag == tag)
            return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const
{
    if (name.empty())
        return nullptr;
    for (Node* child : m_children)
        if (child->m_name == name)
            return child;
    return nullptr;
}

Scene* Node::getScene() const
{
    const Node* top = this;
    while (top->m_parent)
        top = top->m_parent;
    // Gives nullptr while the topmost ancestor is not a Scene, as in a subtree not yet attached to
    // one.
    return dynamic_cast<Scene*>(const_cast<Node*>(top));
}

void Node::removeChild(Node* child, bool cleanup)
{
    if (!child)
        return;
    // A null pointer or a node that is not a direct child is ignored, so the removals by tag and
    // by name can pass on a failed lookup.
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it != m_children.end())
        detachChild(child, static_cast<size_t>(it - m_children.begin()), cleanup);
}

void Node::detachChild(Node* child, size_t index, bool cleanup)
{
    // Exit and cleanup run while the child is still attached, so its callbacks can reach its
    // parent and scene.
    if (child->m_running) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup the child's actions and callbacks stay registered but paused, and resume
    // when it is added to a running parent again.
    if (cleanup)
        child->cleanup();
    child->m_parent = nullptr;
    m_children.erase(m_children.begin() + static_cast<long>(index));
    // Comes last because this may be the final reference and destroy the child.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup)
{
    removeChild(getChildByTag(tag), cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup)
{
    removeChild(getChildByName(name), cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup)
{
    // Taking the last child each time avoids shifting the rest, and rereading the list copes with
    // callbacks that change it.
    while (!m_children.empty())
        detachChild(m_children.back(), m_children.size() - 1, cleanup);
}

void Node::removeFromParentAndCleanup(bool cleanup)
{
    // The parent's reference may be the last one, so callers must not use this node afterwards
    // unless they hold their own.
    if (m_parent)
        m_parent->removeChild(this, cleanup);
}

void Node::setLocalZOrder(int z)
{
    if (m_localZOrder == z)
        return;
    m_localZOrder = z;
    // Only the parent's order is marked stale; the arrival number stays. Of two siblings at z 0,
    // the older one moved to 1 and back to 0 is again drawn first.
    if (m_parent)
        m_parent->m_reorderChildDirty = true;
}

void Node::sortAllChildren()
{
    if (!m_reorderChildDirty)
        return;
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        // Lower z-orders come first, and arrival decides between equals, so the result does not
        // depend on how the list was arranged before.
        if (a->m_localZOrder != b->m_localZOrder)
            return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_reorderChildDirty = false;
}

// --- life cycle ----------------------------------------------------------------------------

void Node::onEnter()
{
    // Set before the walk, so a child added by a callback below enters through addChild() at once,
    // although the copy does not hold it.
    m_running = true;
    // Children may be added or removed by a child's onEnter: walk a retained copy.
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        // Skips a child that an earlier sibling's callback has removed, or one that has already
        // entered.
        if (child->m_parent == this && !child->m_running)
            child->onEnter();
        child->release();
    }
    // Starts what was registered while the node was not running, after the children have entered.
    resume();
}

void Node::onEnterTransitionDidFinish()
{
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart()
{
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->onExitTransitionDidStart();
}

void Node::onExit()
{
    // Pausing and clearing m_running come before the children's exit, so actions or callbacks that
    // their handlers register on this node start out paused.
    pause();
    m_running = false;
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->retain();
    for (Node* child : children) {
        // A child may have left already through an earlier sibling's callback and must not exit
        // twice.
        if (child->m_running)
            child->onExit();
        child->release();
    }
}

void Node::cleanup()
{
    // Drops the node's registrations for good, then does the same down the tree; the children
    // themselves stay attached.
    stopAllActions();
    unscheduleAllCallbacks();
    m_listeners->removeEventListenersForTarget(this);
    std::vector<Node*> children = m_children;
    for (Node* child : children)
        child->cleanup();
}

// --- actions -------------------------------------------------------------------------------

Action* Node::runAction(Action* action)
{
    if (!action)
        return nullptr;
    // On a node that is not running the action is added paused and begins with the resume() in
    // onEnter().
    m_actions->addAction(action, this, !m_running);
    return action;
}

void Node::stopAllActions()
{
    m_actions->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action)
{
    m_actions->removeAction(action);
}

void Node::stopActionByTag(int tag)
{
    m_actions->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag)
{
    m_actions->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const
{
    return m_actions->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const
{
    return m_actions->getNumberOfRunningActionsInTarget(this);
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdateWithPriority(int priority)
{
    // The lambda holds a bare this without retaining the node; the destructor's
    // unscheduleAllForTarget() ends it in time.
    m_scheduler->scheduleUpdate(this, priority, !m_running, [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate()
{
    m_scheduler->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat, float delay,
                    const std::string& key)
{
    m_scheduler->schedule(callback, this, interval, repeat, delay, !m_running, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, const std::string& key)
{
    schedule(callback, interval, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, const std::string& key)
{
    schedule(callback, 0.0f, Scheduler::REPEAT_FOREVER, 0.0f, key);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay, const std::string& key)
{
    // A repeat count of 0 asks for no further call after the first.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key)
{
    m_scheduler->unschedule(key, this);
}

void Node::unscheduleAllCallbacks()
{
    m_scheduler->unscheduleAllForTarget(this);
}

bool Node::isScheduled(const std::string& key) const
{
    // The scheduler takes a non-const target, while this query leaves the node unchanged.
    return m_scheduler->isScheduled(key, const_cast<Node*>(this));
}

void Node::pause()
{
    // The three keepers must be paused and resumed together, or a node off stage could still tick,
    // move or receive events.
    m_scheduler->pauseTarget(this);
    m_actions->pauseTarget(this);
    m_listeners->pauseEventListenersForTarget(this);
}

void Node::resume()
{
    m_scheduler->resumeTarget(this);
    m_actions->resumeTarget(this);
    m_listeners->resumeEventListenersForTarget(this);
}

// --- drawing ---------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    // Hides the whole subtree, since the children are reached only through this call.
    if (!m_visible)
        return;
    AffineTransform transform = getNodeToParentTransform().concat(parentTransform);
    // Has to precede the loops, which rely on negative z-orders standing at the front.
    sortAllChildren();
    size_t i = 0;
    // Children below zero are drawn behind this node and the rest over it: with children at -1, 0
    // and 2 the order is -1, this node, 0, 2.
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(renderer, transform);
    // At a displayed opacity of 0 every blend leaves the frame as it was; children keep their own
    // displayed opacity (they may not cascade) and are visited all the same.
    if (m_displayedOpacity != 0)
        draw(renderer, transform);
    // Continues from the index where the first loop stopped, so no child is visited twice.
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(renderer, transform);
}

}  // namespace ze
