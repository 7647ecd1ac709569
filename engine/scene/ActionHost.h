#pragma once

#include <cstddef>

#include "engine/base/Ref.h"

namespace ze {

class Action;
class ActionManager;
class Node;

// What the scene graph asks of the keeper of the nodes' actions. The actions module's
// ActionManager is that keeper; the scene module knows it only through this face, so that it
// builds below the actions, which move its nodes.
class ActionHost : public Ref {
public:
    virtual void addAction(Action* action, Node* target, bool paused) = 0;
    virtual void removeAllActionsFromTarget(Node* target) = 0;
    virtual void removeAction(Action* action) = 0;
    virtual void removeActionByTag(int tag, Node* target) = 0;
    virtual void removeAllActionsByTag(int tag, Node* target) = 0;
    virtual Action* getActionByTag(int tag, const Node* target) const = 0;
    virtual size_t getNumberOfRunningActionsInTarget(const Node* target) const = 0;
    virtual void pauseTarget(Node* target) = 0;
    virtual void resumeTarget(Node* target) = 0;
    virtual void update(float dt) = 0;

    // The keeper whole, for the code above the scene graph that includes its header.
    virtual ActionManager* asActionManager() = 0;
};

}  // namespace ze
