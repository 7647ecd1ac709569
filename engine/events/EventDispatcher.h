#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace ze {

class EventListener;
class EventCustom;
class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
enum class KeyCode { Unknown, Back, Menu, Enter, Space, Left, Right, Up, Down };

// Delivers touches, keys and custom events to listeners. Listeners bound to a node follow the
// node: paused while it is not running or paused, removed when it is cleaned up. Touches go
// top-most first in scene-graph drawing order (then fixed-priority listeners by priority).
class EventDispatcher : public Ref {
public:
    EventDispatcher();
    ~EventDispatcher() override;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    EventListener* addCustomEventListener(const std::string& eventName, const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* target, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* target, bool recursive = false);
    void resumeEventListenersForTarget(Node* target, bool recursive = false);

    // Input on or off as a whole (nothing is delivered while off).
    void setEnabled(bool enabled);
    bool isEnabled() const;

    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Platform input, already in design coordinates. id tells simultaneous touches apart.
    void handleTouch(TouchPhase phase, int id, const Vec2& designPoint);
    void handleKey(KeyCode key, bool pressed);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
