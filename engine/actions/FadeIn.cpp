/*
 * Builds fades whose target opacity is set by init, so clone and reverse pass only the duration.
 */
#include "engine/actions/FadeIn.h"

#include "engine/actions/FadeOut.h"

namespace ze {

FadeIn* FadeIn::create(float duration)
{
    return createAndInit<FadeIn>(duration);
}

FadeIn* FadeIn::clone() const
{
    return create(m_duration);
}

FadeTo* FadeIn::reverse() const
{
    return FadeOut::create(m_duration);
}

}  // namespace ze
