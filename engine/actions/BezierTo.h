#pragma once

#include "engine/actions/BezierBy.h"

namespace ze {

// Moves the target along a cubic Bézier curve given in the parent's coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierTo* clone() const override;
    BezierBy* reverse() const override;  // null: a path to fixed points has no inverse
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    BezierConfig m_absolute;
};

}  // namespace ze
