#pragma once

#include "engine/actions/Action.h"

namespace ze {

// An action with a known length in seconds (zero for instant actions).
class FiniteTimeAction : public Action {
public:
    // Time differences below this count as equal: frame times that add up to a duration in
    // exact arithmetic end the action on that frame despite float rounding.
    static constexpr double TIME_EPSILON = 1e-5;

    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override = 0;

    float getDuration() const { return m_duration; }
    // Negative or non-finite durations are logged and taken as zero.
    void setDuration(float duration);

protected:
    float m_duration = 0;
};

}  // namespace ze
