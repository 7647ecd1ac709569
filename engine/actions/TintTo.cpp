/*
 * Blends each channel from the colour the target had at start to a fixed colour.
 */
#include "engine/actions/TintTo.h"

#include "engine/actions/ChannelBlend.h"
#include "engine/scene/Node.h"

namespace ze {

TintTo* TintTo::create(float duration, const Color3B& color)
{
    return createAndInit<TintTo>(duration, color);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue)
{
    return create(duration, Color3B(red, green, blue));
}

bool TintTo::init(float duration, const Color3B& color)
{
    initWithDuration(duration);
    m_to = color;
    return true;
}

TintTo* TintTo::clone() const
{
    // Only the duration and end colour are copied; m_from is set when the copy starts.
    return create(m_duration, m_to);
}

TintTo* TintTo::reverse() const
{
    return noReverse("TintTo");
}

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at start rather than in init, so a rerun begins from the colour the target has by then.
    m_from = target->getColor();
}

void TintTo::update(float t)
{
    if (m_target)
        m_target->setColor(Color3B(blendChannel(m_from.r, m_to.r, t), blendChannel(m_from.g, m_to.g, t),
                                   blendChannel(m_from.b, m_to.b, t)));
}

}  // namespace ze
