#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
}

// The press effect the play dialogs give their buttons: scaled down while pressed, back to the
// rest scale when released or cancelled, the handler on release.
class DialogButtons {
public:
    // The (0.910828, 0.897059) press of most dialog buttons.
    static const ze::Vec2 kDialogPress;

    // Wires the widget node: pressed scales it to press (with stopActions, its actions stop first),
    // released and cancelled scale it back to 1, released then runs onRelease. False, with a log
    // line naming what, when node is not a widget.
    static bool wire(ze::Node* node, const ze::Vec2& press, const std::function<void()>& onRelease,
                     const char* what, bool stopActions = false);
    // The same without a press effect.
    static bool wireRelease(ze::Node* node, const std::function<void()>& onRelease, const char* what);
    // The button click every release plays.
    static void click();
};
