#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Runs a ProgressTimer's percentage to a value, from wherever it is when the action starts.
// On any other kind of target it logs once and does nothing.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    bool init(float duration, float percent);

    ProgressTo* clone() const override;
    ProgressTo* reverse() const override;  // null: a run to a value has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float m_from = 0, m_to = 0;
};

}  // namespace ze
