#pragma once

#include "engine/actions/ActionInterval.h"

namespace ze {

// Turns the target by an angle in degrees (clockwise positive).
class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float deltaAngle);
    bool init(float duration, float deltaAngle);

    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float m_delta = 0;
    float m_start = 0;
};

}  // namespace ze
