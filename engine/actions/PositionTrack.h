#pragma once

#include "engine/math/Vec2.h"

namespace ze {

class Node;

// Positions a target along a path relative to where it started, while letting other movers
// stack: whatever moved the target since the last placement is added to every later one.
class PositionTrack {
public:
    void begin(const Node* target);
    const Vec2& start() const { return m_start; }
    // Puts the target at start + fromStart (plus what others moved it by).
    void place(Node* target, const Vec2& fromStart);
    // Puts the target at point (plus what others moved it by); exact when nothing else moved it.
    void placeAt(Node* target, const Vec2& point);

private:
    void catchUp(const Node* target);

    Vec2 m_start;
    Vec2 m_previous;
    Vec2 m_offset;
};

}  // namespace ze
