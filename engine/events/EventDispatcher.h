#pragma once

#include <functional>
#include <string>

#include "engine/events/InputCodes.h"
#include "engine/math/Vec2.h"
#include "engine/scene/ListenerRegistry.h"

namespace ze {

class EventListener;
class EventCustom;
class Node;

// Delivers touches, keys and custom events to listeners. Listeners bound to a node follow the
// node: paused while it is not running or paused, removed when it is cleaned up. Visibility is
// not checked here (a widget checks its own).
//
// Order of delivery: fixed priorities below 0 (lowest first), then the scene-graph listeners
// top-most first (the reverse of the running scene's drawing order: a node's children with
// negative z are drawn before it, the others after it), then fixed priorities 0 and above
// (lowest first). Equal places keep the order of registration.
//
// Listeners may be added and removed from inside callbacks: an event goes to the listeners
// registered when its dispatch began, minus those removed meanwhile.
class EventDispatcher final : public ListenerRegistry {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    // The dispatcher retains the listener until it is removed. A listener that is already
    // registered, or lacks the callbacks its kind needs, is refused (logged).
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    void setPriority(EventListener* listener, int fixedPriority);  // fixed-priority listeners only
    // A fixed-priority (1) listener; the returned pointer stays valid while it is registered.
    EventListener* addCustomEventListener(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false) override;
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false) override;
    void resumeEventListenersForTarget(Node* target, bool recursive = false) override;

    // Input on or off as a whole: while off, touches and keys are dropped. Switching off cancels
    // the touches in progress (their claimers hear onTouchCancelled), so nothing stays pressed.
    // Custom events are not input and are always delivered.
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Platform input, already in design coordinates. id tells simultaneous touches apart; a
    // second Began for an id still down cancels the first touch. Moves and ends of unknown ids
    // are ignored.
    void handleTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void handleKey(KeyCode key, bool pressed);

    EventDispatcher* asEventDispatcher() override { return this; }

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
