#pragma once

#include <cstddef>

#include "engine/actions/ActionAllocator.h"
#include "engine/base/Ref.h"

namespace ze {

class Node;

// Something that changes a node over time. The action manager starts it on its target,
// steps it once per frame with the frame's dt and stops it when it is done (or removed).
// Containers (Sequence, Spawn, Repeat, easing) drive their children through update(t)
// from their own elapsed time, so no child ever loses the part of a frame it did not use.
class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Actions are made and dropped by the hundred each frame: their memory is recycled.
    static void* operator new(size_t size) { return ActionAllocator::allocate(size); }
    static void operator delete(void* block, size_t size) { ActionAllocator::deallocate(block, size); }

    // A fresh, unstarted copy, handed to the release pool.
    virtual Action* clone() const = 0;
    // The action that undoes this one (release pool), or null with a log line when there is none.
    virtual Action* reverse() const = 0;

    virtual bool isDone() const { return true; }
    // Binds the action to target and captures whatever start state it needs.
    virtual void startWithTarget(Node* target);
    // Ends the action: from here on it leaves its target alone.
    virtual void stop();
    // Advances the action by dt seconds.
    virtual void step(float dt) {}
    // Applies progress t: 0 is the start, 1 the end (easing curves may go a little outside).
    virtual void update(float t) {}

    Node* getTarget() const { return m_target; }
    // Re-binds without capturing a new start state (containers use it when time runs back).
    void setTarget(Node* target) { m_target = target; }
    // The node the action was last started on; it stays set after stop().
    Node* getOriginalTarget() const { return m_originalTarget; }

    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // What reverse() returns for an action without an inverse (after a log line naming it).
    static std::nullptr_t noReverse(const char* actionName);

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = INVALID_TAG;
};

}  // namespace ze
