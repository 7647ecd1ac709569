/*
 * Moves the target by a share of m_delta at each step: a delta of (100, 0) at t = 0.25 gives the
 * offset (25, 0).
 */
#include "engine/actions/MoveBy.h"

#include "engine/scene/Node.h"

namespace ze {

MoveBy* MoveBy::create(float duration, const Vec2& delta)
{
    return createAndInit<MoveBy>(duration, delta);
}

bool MoveBy::init(float duration, const Vec2& delta)
{
    initWithDuration(duration);
    m_delta = delta;
    return true;
}

MoveBy* MoveBy::clone() const
{
    return create(m_duration, m_delta);
}

MoveBy* MoveBy::reverse() const
{
    return create(m_duration, -m_delta);
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_track.begin(target);
    // Needs the track begun just above; update uses this stored end at t = 1.
    m_end = m_track.start() + m_delta;
}

void MoveBy::update(float t)
{
    if (!m_target)
        return;
    if (t == 1)
        m_track.placeAt(m_target, m_end);
    else
        m_track.place(m_target, m_delta * t);
}

}  // namespace ze
