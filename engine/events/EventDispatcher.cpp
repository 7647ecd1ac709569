/*
 * Delivers touches, keys and named events to registered listeners. A new touch, a key or a custom
 * event goes to a sorted snapshot from ordered(), and deliverable() is tested before each call, so
 * callbacks may add, remove or pause listeners meanwhile. Touches also keep state: began() enters
 * a touch in a table with the listeners that claimed it, and followUp() and cancelTouch() send the
 * later phases to these claimers alone. Removal takes a listener off the list and out of the
 * claimers. The public methods hold a reference to the dispatcher while listeners run, since a
 * callback may drop the last other one.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/EventKeyboard.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/EventTouch.h"
#include "engine/events/InputTap.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace ze {

namespace {

using ListenerList = std::vector<RefPtr<EventListener>>;

// The drawing positions of some nodes: larger is drawn later (on top). Walks the running scene
// in drawing order until every node is placed; running trees outside it rank below it.
class DrawOrder {
public:
    DrawOrder(Node* runningScene, const std::vector<Node*>& nodes)
    {
        // A node with several listeners appears more than once; counting just the successful
        // inserts keeps m_unplaced equal to the number of distinct nodes still to find.
        for (Node* node : nodes)
            if (m_rank.emplace(node, kUnplaced).second)
                ++m_unplaced;
        // Scene ranks start at 2^40 and those of other trees at 0, so a node outside the scene
        // stays below as long as those trees hold fewer nodes than that.
        long long counter = 1LL << 40;
        if (runningScene)
            visit(runningScene, counter);
        counter = 0;
        for (Node* node : nodes) {
            if (m_rank[node] != kUnplaced)
                continue;
            // The scene walk did not reach this node, so climb to its root and number from there;
            // counter carries on from one tree to the next.
            Node* root = node;
            while (root->getParent())
                root = root->getParent();
            visit(root, counter);
        }
    }

    long long of(Node* node) const { return m_rank.at(node); }

private:
    static constexpr long long kUnplaced = -1;

    // Numbers a tree in drawing order: children with negative z-order, the node itself, then the
    // other children. Starting at 0, a parent with one child at z-order -1 and one at 2 gets rank
    // 1, between their 0 and 2. The walk stops early once each wanted node has a rank.
    void visit(Node* node, long long& counter)
    {
        if (m_unplaced == 0)
            return;
        // The loop below stops at the first z-order of 0 or more, so it needs the children sorted.
        node->sortAllChildren();
        const std::vector<Node*>& children = node->getChildren();
        size_t i = 0;
        for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
            visit(children[i], counter);
        auto it = m_rank.find(node);
        if (it != m_rank.end() && it->second == kUnplaced) {
            it->second = counter;
            --m_unplaced;
        }
        ++counter;
        for (; i < children.size(); ++i)
            visit(children[i], counter);
    }

    std::unordered_map<Node*, long long> m_rank;
    size_t m_unplaced = 0;
};

struct ActiveTouch {
    RefPtr<Touch> touch;
    ListenerList claimers;  // in the order they claimed it (top-most first)
};

}  // namespace

struct EventDispatcher::Impl {
    ListenerList listeners;  // in order of registration
    // Nodes paused through setPaused(), kept even when they have no listeners, so that one added
    // later starts paused.
    std::unordered_set<Node*> pausedTargets;
    std::map<int, ActiveTouch> touches;
    bool enabled = true;

    static bool deliverable(const EventListener* listener)
    {
        if (!listener->isRegistered() || !listener->isEnabled() || listener->isPaused())
            return false;
        Node* node = listener->getAssociatedNode();
        return !node || node->isRunning();
    }

    // The registered listeners of one kind (and id), in order of delivery.
    ListenerList ordered(EventListener::Type type, const std::string* listenerID) const
    {
        // Three bands in order: negative fixed priorities, scene-graph listeners, then fixed
        // priorities of 0 and up. The result holds references, so a listener removed by a callback
        // stays valid until the dispatch ends.
        ListenerList before, sceneGraph, after;
        for (const auto& listener : listeners) {
            if (listener->getType() != type || (listenerID && listener->getListenerID() != *listenerID))
                continue;
            if (listener->getAssociatedNode())
                sceneGraph.push_back(listener);
            else
                (listener->getFixedPriority() < 0 ? before : after).push_back(listener);
        }
        auto byPriority = [](const auto& a, const auto& b) { return a->getFixedPriority() < b->getFixedPriority(); };
        std::stable_sort(before.begin(), before.end(), byPriority);
        std::stable_sort(after.begin(), after.end(), byPriority);
        if (!sceneGraph.empty()) {
            std::vector<Node*> nodes;
            for (auto& listener : sceneGraph)
                nodes.push_back(listener->getAssociatedNode());
            DrawOrder order(Director::getInstance()->getRunningScene(), nodes);
            std::vector<std::pair<long long, RefPtr<EventListener>>> ranked;
            for (auto& listener : sceneGraph)
                ranked.emplace_back(order.of(listener->getAssociatedNode()), listener);
            // Larger ranks come first, so the node drawn on top gets the event before those
            // beneath it; listeners of one node keep their order of registration.
            std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            for (size_t i = 0; i < ranked.size(); ++i)
                sceneGraph[i] = ranked[i].second;
        }
        before.insert(before.end(), sceneGraph.begin(), sceneGraph.end());
        before.insert(before.end(), after.begin(), after.end());
        return before;
    }

    // Calls one of listener's callbacks with the event aimed at the listener's node. The node lives
    // until the call returns, so that a handler may remove it (and so drop its last reference).
    template <typename Call>
    static auto call(EventListener* listener, Event& event, const Call& invoke)
    {
        RefPtr<Node> target(listener->getAssociatedNode());
        event.setCurrentTarget(target.get());
        return invoke();
    }

    // Refuses a listener before anything in it changes. Null is tested first since the other tests
    // use the pointer, and a registered listener is turned away because it could otherwise be in
    // the list twice.
    bool accept(EventListener* listener, const char* how)
    {
        if (!listener) {
            log("EventDispatcher: %s: no listener given", how);
            return false;
        }
        if (listener->isRegistered()) {
            log("EventDispatcher: %s: the listener is already registered", how);
            return false;
        }
        if (!listener->checkAvailable()) {
            log("EventDispatcher: %s: the listener \"%s\" lacks its callbacks", how, listener->getListenerID().c_str());
            return false;
        }
        return true;
    }

    // Clears the node so that no pointer to it outlives the registration, and drops the listener
    // from the touches it claimed, so it gets no later phase of them.
    void unregister(EventListener* listener)
    {
        listener->m_registered = false;
        listener->m_node = nullptr;
        for (auto& [id, active] : touches)
            std::erase_if(active.claimers, [listener](const auto& claimer) { return claimer.get() == listener; });
    }

    template <typename Predicate>
    void removeIf(Predicate predicate)
    {
        // These references keep the listeners alive until the list is whole again; unregister()
        // then works on live objects even where the list held the last reference.
        ListenerList removed;
        std::erase_if(listeners, [&](const RefPtr<EventListener>& listener) {
            if (!predicate(listener.get()))
                return false;
            removed.push_back(listener);
            return true;
        });
        for (auto& listener : removed)
            unregister(listener.get());
    }

    template <typename Visit>
    static void forTargets(Node* target, bool recursive, const Visit& visit)
    {
        visit(target);
        if (recursive)
            for (Node* child : target->getChildren())
                forTargets(child, true, visit);
    }

    void setPaused(Node* target, bool recursive, bool paused)
    {
        forTargets(target, recursive, [&](Node* node) {
            if (paused)
                pausedTargets.insert(node);
            else
                pausedTargets.erase(node);
            for (auto& listener : listeners)
                if (listener->getAssociatedNode() == node)
                    listener->m_paused = paused;
        });
    }

    // Compares the Touch object as well as the id, because a callback may have ended this touch
    // and begun another with the same id.
    bool isActive(const ActiveTouch& active) const
    {
        auto it = touches.find(active.touch->getID());
        return it != touches.end() && it->second.touch == active.touch;
    }

    // Sends a follow-up phase to the claimers; active is the caller's copy, which removals during
    // the callbacks leave alone. A move stops once a callback ends or cancels the touch; an end
    // or cancel has already taken the touch out of the table.
    void deliverToClaimers(const ActiveTouch& active, TouchPhase phase)
    {
        EventTouch event(phase);
        for (const auto& listener : active.claimers) {
            // The caller's copy still lists a claimer that an earlier callback removed; its
            // cleared registration is what skips it here.
            if (!deliverable(listener.get()))
                continue;
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            std::function<void(Touch*, Event*)> callback = phase == TouchPhase::Moved ? touchListener->onTouchMoved
                                                           : phase == TouchPhase::Ended ? touchListener->onTouchEnded
                                                                                         : touchListener->onTouchCancelled;
            if (!callback)
                continue;
            call(listener.get(), event, [&] { callback(active.touch.get(), &event); });
            if (event.isStopped() || (phase == TouchPhase::Moved && !isActive(active)))
                break;
        }
    }

    void cancelTouch(int id)
    {
        auto it = touches.find(id);
        if (it == touches.end())
            return;
        // Taken out of the table before the callbacks run: a nested cancel of the same id finds
        // nothing, so the touch is cancelled once.
        ActiveTouch active = std::move(it->second);
        touches.erase(it);
        deliverToClaimers(active, TouchPhase::Cancelled);
    }

    void cancelAllTouches()
    {
        // Starts over from begin() each time because a callback may change the map, which could
        // invalidate a kept iterator.
        while (!touches.empty())
            cancelTouch(touches.begin()->first);
    }

    void began(int id, const Vec2& point)
    {
        if (touches.count(id)) {
            log("EventDispatcher: touch %d began again before it ended; cancelling the first one", id);
            cancelTouch(id);
        }
        RefPtr<Touch> touch(new Touch(id, point));
        touch->release();  // the RefPtr holds the only reference
        // Entered before any callback runs, so that a cancel from inside onTouchBegan finds the
        // touch.
        touches[id].touch = touch;
        EventTouch event(TouchPhase::Began);
        for (auto& listener : ordered(EventListener::Type::TouchOneByOne, nullptr)) {
            if (!deliverable(listener.get()))
                continue;
            auto* touchListener = static_cast<EventListenerTouchOneByOne*>(listener.get());
            std::function<bool(Touch*, Event*)> callback = touchListener->onTouchBegan;
            bool claimed = call(listener.get(), event, [&] { return callback(touch.get(), &event); });
            // The callback may have cancelled this touch (input switched off) or begun another.
            auto it = touches.find(id);
            if (it == touches.end() || it->second.touch != touch)
                return;
            // A listener that removed itself while claiming has already been through unregister();
            // adding it now would put it back among the claimers.
            if (claimed && listener->isRegistered()) {
                it->second.claimers.push_back(listener);
                // Swallowing needs a claim. If the top listener claims without swallowing and the
                // second claims and swallows, both become claimers and the third is not asked.
                if (touchListener->isSwallowTouches())
                    return;
            }
            if (event.isStopped())
                return;
        }
    }

    // Handles moves, ends and cancels. An unknown id is ignored, as when the touch began while
    // input was disabled or was cancelled by disabling it.
    void followUp(TouchPhase phase, int id, const Vec2& point)
    {
        auto it = touches.find(id);
        if (it == touches.end())
            return;
        it->second.touch->moveTo(point);
        if (phase == TouchPhase::Moved) {
            ActiveTouch active = it->second;  // callbacks may change the table meanwhile
            deliverToClaimers(active, phase);
            return;
        }
        // Unlike a move, an end or cancel removes the entry first, so a callback may begin a new
        // touch with this id.
        ActiveTouch active = std::move(it->second);
        touches.erase(it);
        deliverToClaimers(active, phase);
    }

    void key(KeyCode code, bool pressed)
    {
        EventKeyboard event(code, pressed);
        for (auto& listener : ordered(EventListener::Type::Keyboard, nullptr)) {
            if (!deliverable(listener.get()))
                continue;
            auto* keyListener = static_cast<EventListenerKeyboard*>(listener.get());
            std::function<void(KeyCode, Event*)> callback = pressed ? keyListener->onKeyPressed : keyListener->onKeyReleased;
            if (!callback)
                continue;
            call(listener.get(), event, [&] { callback(code, &event); });
            // A callback that disables input ends this key event too; later listeners do not get
            // it.
            if (event.isStopped() || !enabled)
                return;
        }
    }
};

EventDispatcher::EventDispatcher() : m_impl(new Impl())
{
}

EventDispatcher::~EventDispatcher()
{
    // Listeners may outlive the dispatcher through other references, so they must not keep a
    // registration or a node pointer. Touches still down get no cancel here.
    for (auto& listener : m_impl->listeners)
        m_impl->unregister(listener.get());
    delete m_impl;
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node)
{
    if (!node) {
        log("EventDispatcher: a scene-graph listener needs a node");
        return;
    }
    if (!m_impl->accept(listener, "add with scene-graph priority"))
        return;
    listener->m_registered = true;
    listener->m_node = node;
    listener->m_fixedPriority = 0;
    // A listener added to a node that is not running starts paused, and setPaused() has to clear
    // the flag before anything is delivered.
    listener->m_paused = !node->isRunning() || m_impl->pausedTargets.count(node) > 0;
    m_impl->listeners.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority)
{
    if (!m_impl->accept(listener, "add with fixed priority"))
        return;
    listener->m_registered = true;
    listener->m_node = nullptr;
    listener->m_fixedPriority = fixedPriority;
    listener->m_paused = false;
    m_impl->listeners.emplace_back(listener);
}

void EventDispatcher::setPriority(EventListener* listener, int fixedPriority)
{
    // A scene-graph listener takes its place from the drawing order, so a number would have no
    // effect on it. A change counts from the next ordered() call; a dispatch under way keeps its
    // order.
    if (!listener || !listener->isRegistered() || listener->getAssociatedNode()) {
        log("EventDispatcher: setPriority needs a registered fixed-priority listener");
        return;
    }
    listener->m_fixedPriority = fixedPriority;
}

EventListener* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                       const std::function<void(EventCustom*)>& callback)
{
    EventListenerCustom* listener = EventListenerCustom::create(eventName, callback);
    // Priority 1 places it after the scene-graph listeners; if accept() turns it down, it stays
    // unregistered and the caller gets null.
    addEventListenerWithFixedPriority(listener, 1);
    return listener->isRegistered() ? listener : nullptr;
}

void EventDispatcher::removeEventListener(EventListener* listener)
{
    if (listener)
        m_impl->removeIf([listener](EventListener* candidate) { return candidate == listener; });
}

void EventDispatcher::removeEventListenersForTarget(Node* target, bool recursive)
{
    if (!target)
        return;
    Impl::forTargets(target, recursive, [this](Node* node) {
        // Forgets the pause too, since the set holds plain pointers and a later node at the same
        // address would inherit it.
        m_impl->pausedTargets.erase(node);
        m_impl->removeIf([node](EventListener* listener) { return listener->getAssociatedNode() == node; });
    });
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName)
{
    m_impl->removeIf([&eventName](EventListener* listener) {
        return listener->getType() == EventListener::Type::Custom && listener->getListenerID() == eventName;
    });
}

void EventDispatcher::removeAllEventListeners()
{
    m_impl->removeIf([](EventListener*) { return true; });
}

void EventDispatcher::pauseEventListenersForTarget(Node* target, bool recursive)
{
    if (target)
        m_impl->setPaused(target, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(Node* target, bool recursive)
{
    if (target)
        m_impl->setPaused(target, recursive, false);
}

void EventDispatcher::setEnabled(bool enabled)
{
    if (m_impl->enabled == enabled)
        return;
    // Set before the cancels, so that a handleTouch() made from a cancel callback is ignored and
    // adds no touch.
    m_impl->enabled = enabled;
    if (!enabled) {
        RefPtr<EventDispatcher> keepAlive(this);
        m_impl->cancelAllTouches();
    }
}

bool EventDispatcher::isEnabled() const
{
    return m_impl->enabled;
}

// Does not look at the enabled flag: setEnabled(false) stops touches and keys, while custom events
// still go out.
void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData)
{
    RefPtr<EventDispatcher> keepAlive(this);
    EventCustom event(eventName, userData);
    for (auto& listener : m_impl->ordered(EventListener::Type::Custom, &eventName)) {
        if (!Impl::deliverable(listener.get()))
            continue;
        auto* custom = static_cast<EventListenerCustom*>(listener.get());
        Impl::call(custom, event, [&] { custom->invoke(&event); });
        if (event.isStopped())
            return;
    }
}

void EventDispatcher::handleTouch(TouchPhase phase, int id, const Vec2& designPoint)
{
    if (!m_impl->enabled)
        return;
    InputEvent input;
    input.phase = phase;
    input.touchId = id;
    input.point = designPoint;
    // Reported before any listener runs, whether or not one takes the touch; input dropped by the
    // check above is not reported.
    InputTap::report(input);
    RefPtr<EventDispatcher> keepAlive(this);
    if (phase == TouchPhase::Began)
        m_impl->began(id, designPoint);
    else
        m_impl->followUp(phase, id, designPoint);
}

void EventDispatcher::handleKey(KeyCode key, bool pressed)
{
    if (!m_impl->enabled)
        return;
    InputEvent input;
    input.kind = InputEvent::Kind::Key;
    input.key = key;
    input.pressed = pressed;
    InputTap::report(input);
    RefPtr<EventDispatcher> keepAlive(this);
    m_impl->key(key, pressed);
}

}  // namespace ze
