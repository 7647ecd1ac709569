#pragma once

#include "engine/base/Ref.h"

namespace ze {

class EventDispatcher;
class Node;

// What the scene graph asks of the keeper of the listeners bound to its nodes: they follow
// their node's pauses and go with its clean-up. The events module's EventDispatcher is that
// keeper; the scene module knows it only through this face, so that it builds below the events,
// which walk its nodes.
class ListenerRegistry : public Ref {
public:
    virtual void removeEventListenersForTarget(Node* target, bool recursive = false) = 0;
    virtual void pauseEventListenersForTarget(Node* target, bool recursive = false) = 0;
    virtual void resumeEventListenersForTarget(Node* target, bool recursive = false) = 0;

    // The keeper whole, for the code above the scene graph that includes its header.
    virtual EventDispatcher* asEventDispatcher() = 0;
};

}  // namespace ze
