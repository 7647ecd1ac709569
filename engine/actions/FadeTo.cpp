/*
 * Blends opacity from the value read at the start to a fixed end value. Since m_from is read again
 * at each start, clone needs only the duration and m_to.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/ChannelBlend.h"
#include "engine/scene/Node.h"

namespace ze {

FadeTo* FadeTo::create(float duration, uint8_t opacity)
{
    return createAndInit<FadeTo>(duration, opacity);
}

bool FadeTo::init(float duration, uint8_t opacity)
{
    initWithDuration(duration);
    m_to = opacity;
    return true;
}

FadeTo* FadeTo::clone() const
{
    return create(m_duration, m_to);
}

FadeTo* FadeTo::reverse() const
{
    return noReverse("FadeTo");
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getOpacity();
}

void FadeTo::update(float t)
{
    // From 255 to 0, t = 0.5 gives 127.5, which rounds to 128.
    if (m_target)
        m_target->setOpacity(blendChannel(m_from, m_to, t));
}

}  // namespace ze
