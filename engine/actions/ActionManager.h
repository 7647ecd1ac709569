#pragma once

#include <cstddef>
#include <vector>

#include "engine/scene/ActionHost.h"

namespace ze {

class Action;
class Node;

// Owns the running actions of every node. An action is retained while it runs; the target
// is retained while it has actions. Pausing a target freezes its actions where they are.
class ActionManager final : public ActionHost {
public:
    ActionManager();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused) override;
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target) override;
    void removeAction(Action* action) override;
    void removeActionByTag(int tag, Node* target) override;  // the first one with the tag
    void removeAllActionsByTag(int tag, Node* target) override;
    Action* getActionByTag(int tag, const Node* target) const override;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const override;
    size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target) override;
    void resumeTarget(Node* target) override;
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt; finished actions are stopped and dropped.
    void update(float dt) override;

    ActionManager* asActionManager() override { return this; }

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
