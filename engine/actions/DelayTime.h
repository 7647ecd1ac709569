#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Waits; in a sequence it delays what follows.
class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }

    DelayTime* clone() const override;
    DelayTime* reverse() const override;
};

}  // namespace ze
