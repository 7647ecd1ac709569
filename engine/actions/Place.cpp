/*
 * Sets the target's position outright whatever t is, so repeating or reversing the action gives
 * the same placement.
 */
#include "engine/actions/Place.h"

#include "engine/scene/Node.h"

namespace ze {

Place* Place::create(const Vec2& position)
{
    return createAndInit<Place>(position);
}

bool Place::init(const Vec2& position)
{
    m_position = position;
    return true;
}

Place* Place::clone() const
{
    return create(m_position);
}

Place* Place::reverse() const
{
    return clone();
}

void Place::update(float t)
{
    if (m_target)
        m_target->setPosition(m_position);
}

}  // namespace ze
