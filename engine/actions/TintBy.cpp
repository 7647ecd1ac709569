/*
 * Records the target's colour at start, then sets each channel to a blend between that colour and
 * the colour plus its delta.
 */
#include "engine/actions/TintBy.h"

#include "engine/actions/ChannelBlend.h"
#include "engine/scene/Node.h"

namespace ze {

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return createAndInit<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    initWithDuration(duration);
    m_deltaR = deltaRed;
    m_deltaG = deltaGreen;
    m_deltaB = deltaBlue;
    return true;
}

TintBy* TintBy::clone() const
{
    return create(m_duration, m_deltaR, m_deltaG, m_deltaB);
}

TintBy* TintBy::reverse() const
{
    // Negating an int16_t yields an int, so each result is cast back.
    return create(m_duration, static_cast<int16_t>(-m_deltaR), static_cast<int16_t>(-m_deltaG),
                  static_cast<int16_t>(-m_deltaB));
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_from = target->getColor();
}

void TintBy::update(float t)
{
    // Each step blends from the recorded start, so rounding does not build up. The end value is an
    // int sum that may leave 0..255: red 200 with a delta of 100 aims at 300.
    if (m_target)
        m_target->setColor(Color3B(blendChannel(m_from.r, m_from.r + m_deltaR, t),
                                   blendChannel(m_from.g, m_from.g + m_deltaG, t),
                                   blendChannel(m_from.b, m_from.b + m_deltaB, t)));
}

}  // namespace ze
