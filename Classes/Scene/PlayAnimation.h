#pragma once

#include <functional>
#include <string>

namespace ze {
class Node;
}

// The play scene's one gate to skeletal animations. An animation is a node named after its
// armature; playing a movement reports its completion through a callback. Until an export file
// can be played, the node stands in empty and a movement completes after a nominal length, so
// every sequence that waits for an animation (banners, award time, the hammer) still moves on.
// Movements are actions on the node: pausing the node pauses them.
class PlayAnimation {
public:
    static constexpr float kNominalMovementSeconds = 0.6f;

    // Registers the export file once (idempotent; a missing file is logged once).
    static void load(const std::string& exportFile);
    // A new, autoreleased animation node of the armature name (never null).
    static ze::Node* create(const std::string& armatureName);
    // Plays a movement; onComplete runs once when a non-looping movement completes. A new
    // movement replaces the one playing (whose callback is then dropped).
    static void play(ze::Node* armature, const std::string& movement, bool loop,
                     std::function<void()> onComplete = {}, float seconds = kNominalMovementSeconds);
    // Plays the armature's first movement.
    static void playFirst(ze::Node* armature, std::function<void()> onComplete = {},
                          float seconds = kNominalMovementSeconds);
    // True while a non-looping movement has not completed.
    static bool isPlaying(const ze::Node* armature);
    // The movement last started on the node ("" when none).
    static std::string currentMovement(const ze::Node* armature);
};
