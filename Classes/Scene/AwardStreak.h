#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// The flying award star ("jiesuan") that carries a reward from one point of the play screen to
// another, and the ring burst ("award_circle") waiting hidden where it lands.
class AwardStreak {
public:
    static constexpr const char* kStreakFile = "jiesuan/jiesuan.ExportJson";
    static constexpr const char* kRingFile = "award_circle/award_circle.ExportJson";

    // Grows in 1/3 s while flying in 0.5 s (sine ease-out), pointed at the target; on arrival the
    // ring bursts, arrived runs and the star shrinks away. Both live in layer.
    static void fly(ze::Node* layer, const ze::Vec2& from, const ze::Vec2& to, const std::function<void()>& arrived);
    // The rotation that points the star, drawn pointing down, from start towards target.
    static float rotationTowards(const ze::Vec2& start, const ze::Vec2& target);
};
