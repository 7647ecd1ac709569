#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// The reward dialogs' call-to-action buttons: they pulse until touched, stop and shrink while
// pressed, pulse again when the touch is cancelled, and run their handler when released.
class PulseButton {
public:
    // Scales node by factor in 0.5 s and back, forever.
    static void pulse(ze::Node* node, float factor);
    // Wires the widget node and starts its pulse; false, with a log line naming what, when node
    // is not a widget.
    static bool wire(ze::Node* node, float factor, const ze::Vec2& press, const std::function<void()>& onRelease,
                     const char* what);
};
