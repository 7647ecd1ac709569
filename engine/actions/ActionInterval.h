#pragma once

#include "engine/actions/FiniteTimeAction.h"

namespace ze {

// An action spread over its duration. step() adds dt to the elapsed time (the first step
// starts from zero, nothing is skipped) and applies elapsed / duration through update();
// the step that reaches the duration applies exactly 1 and ends the action.
class ActionInterval : public FiniteTimeAction {
public:
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override = 0;

    bool initWithDuration(float duration);

    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;

    double getElapsed() const { return m_elapsed; }

protected:
    double m_elapsed = 0;
    bool m_done = false;
};

}  // namespace ze
