#pragma once

#include "engine/actions/ActionInstant.h"

namespace ze {

// Removes the target from its parent, by default with clean-up (its actions and schedules
// stop, this one included). Typically the last step of a sequence.
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup);

    RemoveSelf* clone() const override;
    RemoveSelf* reverse() const override;  // the same removal
    void update(float t) override;

private:
    bool m_cleanup = true;
};

}  // namespace ze
