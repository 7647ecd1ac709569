#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PointArray.h"
#include "engine/actions/PositionTrack.h"
#include "engine/base/RefPtr.h"

namespace ze {

// Moves the target through control points (in the parent's coordinates) along a cardinal
// spline: tension 0 is the loosest curve (Catmull-Rom is 0.5), 1 runs straight between points.
// Each segment between neighbouring points takes an equal share of the duration.
class CardinalSplineTo : public ActionInterval {
public:
    static CardinalSplineTo* create(float duration, PointArray* points, float tension);
    bool init(float duration, PointArray* points, float tension);

    CardinalSplineTo* clone() const override;
    CardinalSplineTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

    PointArray* getPoints() const { return m_points.get(); }
    float getTension() const { return m_tension; }

    // The point at t of the segment p1..p2 with neighbours p0 and p3.
    static Vec2 pointAt(const Vec2& p0, const Vec2& p1, const Vec2& p2, const Vec2& p3, float tension, float t);

protected:
    // Puts the target at a point of the spline.
    virtual void place(const Vec2& splinePoint);

    RefPtr<PointArray> m_points;
    float m_tension = 0;
    PositionTrack m_track;
};

}  // namespace ze
