#pragma once

#include "engine/actions/ActionInstant.h"

namespace ze {

// Flips the target's visibility; it is its own reverse.
class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }

    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

}  // namespace ze
