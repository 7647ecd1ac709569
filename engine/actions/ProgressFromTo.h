#pragma once

#include "engine/actions/ProgressTo.h"

namespace ze {

// Runs a ProgressTimer's percentage from one value to another.
class ProgressFromTo : public ProgressTo {
public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    bool init(float duration, float fromPercent, float toPercent);

    ProgressFromTo* clone() const override;
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;

private:
    float m_start = 0;
};

}  // namespace ze
