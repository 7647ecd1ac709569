#pragma once

#include "engine/ui/Widget.h"

namespace ze {
class Node;
struct Size;
struct Vec2;
}  // namespace ze

// The masks of the tutorials: solid black touch panels that darken the screen around a
// highlighted spot and turn touches into a callback. They cover the largest design area,
// 540 x 960, whatever height the device got.
class TutorialMask {
public:
    // The engine's UI touch callback: the touched widget and the touch phase.
    using TouchListener = ze::ui::Widget::TouchCallback;

    static constexpr const char* kSpotName = "spot";  // the clear spot, so a guide's target can be found

    // Darkens everything but the guide circle at pos; every touch reaches listener only.
    static void blur(ze::Node* parent, const ze::Vec2& pos, const TouchListener& listener);
    // The same over the lower half (lowerHalf non-zero) or the upper half of the screen only.
    static void blurHalf(ze::Node* parent, const ze::Vec2& pos, int lowerHalf, const TouchListener& listener);
    // Blocks everything but the spot at pos; a touch on the spot reaches listener and, unless
    // swallowSpot, also whatever lies under the spot.
    static void hollow(ze::Node* parent, const ze::Vec2& pos, const ze::Size& spot, const TouchListener& listener,
                       int opacity, bool swallowSpot);
};
