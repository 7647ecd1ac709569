#pragma once

#include "engine/actions/ActionInstant.h"

namespace ze {

// Makes the target invisible; its reverse is Show.
class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }

    Hide* clone() const override;
    ActionInstant* reverse() const override;
    void update(float t) override;
};

}  // namespace ze
