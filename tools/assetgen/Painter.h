#pragma once

#include <vector>

#include "Canvas.h"
#include "Recipe.h"

namespace assetgen {

// Runs a picture's recipe lines on a canvas. Shapes: bg, rect, circle, ellipse, star, sparkle,
// heart, poly, line, arc, ring, wedge, arrow, check, grid, glow, gloss; text and emoji; the game's
// widgets button, panel and caption (each fills the whole picture); push/pop for groups with
// opacity, rotation, scale and a shift. Unknown lines are reported and skipped.
class Painter {
public:
    static void run(Canvas& canvas, const std::vector<Command>& commands);

private:
    static bool shape(Canvas& c, const Command& cmd);
    static bool widget(Canvas& c, const Command& cmd);
    static void button(Canvas& c, const Command& cmd);
    static void panel(Canvas& c, const Command& cmd);
    static void caption(Canvas& c, const Command& cmd);
    static TextStyle textStyle(const Command& cmd, double size);
};

}  // namespace assetgen
