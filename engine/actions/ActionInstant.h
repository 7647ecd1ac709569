#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace ze {

// An action of zero duration: its whole effect happens in update(), on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override = 0;

    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

protected:
    bool m_done = false;
};

}  // namespace ze
