#pragma once

#include <vector>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// The dotted path between two neighbouring level buttons of the map: a dot every 20 units along
// the straight line between their centres, keeping 38 units clear around each button, the
// pictures alternating and each dot a little off the line, as if drawn by hand.
class MapPaths {
public:
    static constexpr float kClearance = 38;    // around each button centre
    static constexpr float kDotSpacing = 20;
    static constexpr float kJitter = 2.5f;      // the largest vertical offset of a dot
    static constexpr float kGrowSeconds = 1.2f; // a new path, dot by dot
    static constexpr int kDotZOrder = 0;
    static constexpr const char* kDotName = "path_dot";

    // The dot centres on the line (no offsets). The first dot sits clearance/length of the way
    // along plus half a step; a path growing dot by dot measures that lead against a length
    // 4 units shorter, so its dots sit a touch further along.
    static std::vector<ze::Vec2> dotCentres(const ze::Vec2& from, const ze::Vec2& to, bool growing);

    // The whole path at once, added to parent (the map's scroll view); returns the dot count.
    static int build(ze::Node* parent, const ze::Vec2& from, const ze::Vec2& to);
    // The path drawn one dot at a time over kGrowSeconds, by a sequence run on runner.
    static int grow(ze::Node* runner, ze::Node* parent, const ze::Vec2& from, const ze::Vec2& to);

private:
    static void addDot(ze::Node* parent, const ze::Vec2& centre, int index);
};
