#pragma once

#include "engine/actions/ActionInstant.h"

namespace ze {

// Makes the target visible; its reverse is Hide.
class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }

    Show* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace ze
