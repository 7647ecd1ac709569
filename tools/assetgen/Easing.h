#pragma once

#include <string>

namespace assetgen {

// The keyframe easings an animation file may name, evaluated with the engine's own curves so
// that the review pages show the poses the game will show.
class Easing {
public:
    static bool known(const std::string& name);
    // Eased progress of t (0..1); "none" holds (0) until the next key.
    static double apply(const std::string& name, double t);
};

}  // namespace assetgen
