#pragma once

namespace ze {
class FiniteTimeAction;
class Node;
}  // namespace ze

// The motions dialogs and guides run on their panels: the slide-ins and slide-outs (relative
// moves, so they work wherever the panel rests) and the attention shake.
class PanelMotion {
public:
    static constexpr int kShakeTag = 1;  // action tag of shake, so callers can stop it

    // For a node placed 540 to the right of its rest: slides in with a small overshoot.
    static void enterX(ze::Node* node);
    // Slides out to the right, then removes the node from its parent with clean-up.
    static void exitX(ze::Node* node);
    // For a node placed 960 above its rest: drops in with a small overshoot.
    static void enterY(ze::Node* node);
    // Lifts out upwards, then runs done (usually a call-back that removes the dialog); may be null.
    static void exitY(ze::Node* node, ze::FiniteTimeAction* done);
    // Twelve short swings easing out to 10, -10, 6, -6, 3, -3 degrees and back.
    static void shake(ze::Node* node);
};
