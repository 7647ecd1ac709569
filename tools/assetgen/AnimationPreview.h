#pragma once

#include <cairo.h>
#include <functional>
#include <string>

#include "Animation.h"

namespace assetgen {

// Draws an armature's pose at a frame of a movement with cairo, bone by bone as the engine
// composes them (parents before children, siblings by z, opacity and colour cascading), for
// the review pages. Child-armature displays are left out.
class AnimationPreview {
public:
    // The picture of a frame or image name; null when there is none. Not owned.
    using Lookup = std::function<cairo_surface_t*(const std::string& name)>;

    struct Box {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        bool empty() const { return x1 < x0; }
        void add(double x, double y);
    };

    // Adds the screen-space extent (y down, armature origin at 0, 0) of the visible displays.
    static void extent(const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup, Box& box);
    // Draws the pose with the armature origin at the current cairo origin.
    static void draw(cairo_t* cr, const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup);

private:
    using Visit = std::function<void(const cairo_matrix_t&, cairo_surface_t*, double alpha, const Rgba& color)>;
    static void walk(const AnimArmature& a, const AnimMovement* m, double frame, const Lookup& lookup, const Visit& visit);
};

}  // namespace assetgen
