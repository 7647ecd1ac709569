#pragma once

#include "engine/actions/ActionInterval.h"
#include "engine/actions/PositionTrack.h"

namespace ze {

// Moves the target by delta. Moves stack: when something else moves the target meanwhile
// (another move, a setPosition), this one carries on from there.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);

    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 m_delta;
    Vec2 m_end;  // applied as is at the end, so that the move lands exactly there
    PositionTrack m_track;
};

}  // namespace ze
