#pragma once

#include "engine/actions/MoveBy.h"

namespace ze {

// Moves the target to a position; the way there is fixed when the action starts.
class MoveTo : public MoveBy {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);

    MoveTo* clone() const override;
    MoveBy* reverse() const override;  // null: a move to a point has no inverse
    void startWithTarget(Node* target) override;

private:
    Vec2 m_destination;
};

}  // namespace ze
