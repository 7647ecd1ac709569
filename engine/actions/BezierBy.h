#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PositionTrack.h"

namespace ze {

// A cubic Bézier curve: from the start through two control points to the end.
struct BezierConfig {
    Vec2 endPosition;
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
};

// Moves the target along a cubic Bézier curve whose points are relative to its start.
// Stacks with other movers as MoveBy does.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    bool init(float duration, const BezierConfig& config);

    BezierBy* clone() const override;
    BezierBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    // The point at t of the cubic curve p0, p1, p2, p3.
    static Vec2 pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float t);

protected:
    BezierConfig m_config;  // relative to the start while running
    PositionTrack m_track;
};

}  // namespace ze
