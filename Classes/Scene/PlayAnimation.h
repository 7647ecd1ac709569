#pragma once

#include <functional>
#include <string>

namespace ze {
class Node;
}

// The play scene's one gate to skeletal animations. An animation is a node named after its
// armature; playing a movement reports its completion through a callback. When the export file
// or the movement is missing, the node stands in empty and a movement completes after a nominal
// length, so every sequence that waits for an animation (banners, award time, the hammer) still
// moves on. Both kinds run as part of the node: pausing the node pauses them.
class PlayAnimation {
public:
    static constexpr float kNominalMovementSeconds = 0.6f;
    static constexpr const char* kFirstMovement = "Animation1";

    // Registers the export file (idempotent; a missing or broken file is logged by the engine).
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
    static bool isPlaying(ze::Node* armature);
};
