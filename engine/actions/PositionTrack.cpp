/*
 * Before each placement, whatever the target moved since the last one is added to a running
 * offset; begin sets the baseline for this.
 */
#include "engine/actions/PositionTrack.h"

#include "engine/scene/Node.h"

namespace ze {

void PositionTrack::begin(const Node* target)
{
    m_start = m_previous = target->getPosition();
    m_offset = Vec2();
}

void PositionTrack::catchUp(const Node* target)
{
    // Callers must renew m_previous right after this, or the same displacement would be counted
    // twice.
    m_offset += target->getPosition() - m_previous;
}

void PositionTrack::place(Node* target, const Vec2& fromStart)
{
    catchUp(target);
    // With start 0, last placement 10 and the target found at 13, the offset grows by 3, so
    // fromStart 20 gives 23.
    m_previous = m_start + m_offset + fromStart;
    target->setPosition(m_previous);
}

void PositionTrack::placeAt(Node* target, const Vec2& point)
{
    catchUp(target);
    m_previous = point + m_offset;
    target->setPosition(m_previous);
}

}  // namespace ze
