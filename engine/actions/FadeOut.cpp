/*
 * Builds fades whose target opacity is set by init, so clone and reverse pass on just the
 * duration.
 */
#include "engine/actions/FadeOut.h"

#include "engine/actions/FadeIn.h"

namespace ze {

FadeOut* FadeOut::create(float duration)
{
    return createAndInit<FadeOut>(duration);
}

FadeOut* FadeOut::clone() const
{
    return create(m_duration);
}

FadeTo* FadeOut::reverse() const
{
    return FadeIn::create(m_duration);
}

}  // namespace ze
