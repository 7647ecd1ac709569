/*
 * Checks durations before storing them; isfinite is needed because NaN < 0 is false and would slip
 * through.
 */
#include "engine/actions/FiniteTimeAction.h"

#include <cmath>

#include "engine/base/Log.h"

namespace ze {

void FiniteTimeAction::setDuration(float duration)
{
    if (!std::isfinite(duration) || duration < 0) {
        log("Action: invalid duration %f, using 0", static_cast<double>(duration));
        duration = 0;
    }
    m_duration = duration;
}

}  // namespace ze
