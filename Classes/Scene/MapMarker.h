#pragma once

#include <functional>

#include "engine/math/Vec2.h"

namespace ze {
class Node;
class Sprite;
}  // namespace ze

// The player's marker on the map: a pin with the player's portrait that floats above the current
// level's button, bobbing, and travels to another button when the player moves on.
class MapMarker {
public:
    static constexpr int kTag = 33;
    static constexpr int kZOrder = 1;
    static constexpr float kLift = 80;          // above the button's centre
    static constexpr float kBob = 14;           // how far it dips
    static constexpr float kBobSeconds = 0.5f;  // each way
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr const char* kName = "marker";
    static constexpr const char* kPortraitName = "portrait";

    // Adds the marker over the button at buttonCentre (in parent's space) to parent, fading in
    // and bobbing; null with a log line when its picture is missing.
    static ze::Sprite* create(ze::Node* parent, const ze::Vec2& buttonCentre, int portrait);
    // Where the marker rests over a button.
    static ze::Vec2 restOver(const ze::Vec2& buttonCentre) { return buttonCentre + ze::Vec2(0, kLift); }
    // Bobs for ever.
    static void bob(ze::Node* marker);
    // Stops whatever the marker does and moves it over the button at buttonCentre in seconds,
    // easing out; then it bobs again and arrived (if any) runs. With fadeIn it also fades in
    // from transparent on the way.
    static void travel(ze::Node* marker, const ze::Vec2& buttonCentre, float seconds, bool fadeIn,
                       std::function<void()> arrived);
};
