#pragma once

#include "engine/actions/ActionInstant.h"
#include "engine/math/Vec2.h"

namespace ze {

// Puts the target at a position.
class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
    bool init(const Vec2& position);

    Place* clone() const override;
    Place* reverse() const override;  // the same placement
    void update(float t) override;

private:
    Vec2 m_position;
};

}  // namespace ze
