/*
 * Builds plain waits; reverse equals clone because a wait is the same in both directions.
 */
#include "engine/actions/DelayTime.h"

namespace ze {

DelayTime* DelayTime::create(float duration)
{
    return createAndInit<DelayTime>(duration);
}

DelayTime* DelayTime::clone() const
{
    return create(m_duration);
}

DelayTime* DelayTime::reverse() const
{
    return create(m_duration);
}

}  // namespace ze
