#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Vec2.h"

namespace ze {

// One finger (or the mouse) from press to release; every location is in design coordinates.
class Touch : public Ref {
public:
    Touch(int id, const Vec2& start) : m_id(id), m_start(start), m_previous(start), m_location(start) {}

    int getID() const { return m_id; }
    const Vec2& getLocation() const { return m_location; }
    const Vec2& getPreviousLocation() const { return m_previous; }
    const Vec2& getStartLocation() const { return m_start; }
    Vec2 getDelta() const { return m_location - m_previous; }

    void moveTo(const Vec2& location)
    {
        m_previous = m_location;
        m_location = location;
    }

private:
    int m_id;
    Vec2 m_start, m_previous, m_location;
};

}  // namespace ze
