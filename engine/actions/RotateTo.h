#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Turns the target to an angle in degrees the short way round (at most 180°); at the end its
// rotation is exactly the given angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float angle);
    bool init(float duration, float angle);

    RotateTo* clone() const override;
    RotateTo* reverse() const override;  // null: a turn to an angle has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_angle = 0;
    float m_start = 0;
    float m_delta = 0;
};

}  // namespace ze
