/*
 * Turns an absolute destination into the delta and end point the inherited move works with, once
 * the start position is known.
 */
#include "engine/actions/MoveTo.h"

#include "engine/scene/Node.h"

namespace ze {

MoveTo* MoveTo::create(float duration, const Vec2& position)
{
    return createAndInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position)
{
    // The zero delta is a placeholder, replaced at each start.
    MoveBy::init(duration, Vec2());
    m_destination = position;
    return true;
}

MoveTo* MoveTo::clone() const
{
    return create(m_duration, m_destination);
}

MoveBy* MoveTo::reverse() const
{
    return noReverse("MoveTo");
}

void MoveTo::startWithTarget(Node* target)
{
    MoveBy::startWithTarget(target);
    // Read after the base start: from (10, 0) to (30, 5) the delta is (20, 5).
    m_delta = m_destination - m_track.start();
    m_end = m_destination;
}

}  // namespace ze
