#pragma once

namespace ze {
class Node;
class Sprite;
struct Vec2;
}  // namespace ze

// The pointing hands of the first-time guides: a hand sprite whose top-left corner is the
// fingertip, appearing and pressing forever until its parent removes it.
class GuideHand {
public:
    static constexpr const char* kName = "hand";  // guides find the pressing hand by it

    // A hand named "hand" at pos, pressing forever; null when its picture is missing.
    static ze::Sprite* press(ze::Node* parent, const ze::Vec2& pos);
    // A hand at pos showing a downward drag forever; null when its picture is missing.
    static ze::Sprite* drag(ze::Node* parent, const ze::Vec2& pos);
};
