#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace ze {

class Action;
class Node;

// Owns the running actions of every node. An action is retained while it runs; the target
// is retained while it has actions. Pausing a target freezes its actions where they are.
class ActionManager : public Ref {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);      // the first one with the tag
    void removeAllActionsByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt; finished actions are stopped and dropped.
    void update(float dt);

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
