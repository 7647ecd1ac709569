#pragma once

#include <cairo.h>
#include <string>
#include <vector>

#include "Animation.h"
#include "AnimationPreview.h"
#include "SpriteSheet.h"

namespace assetgen {

// Bakes the armatures of an animation that ask for it ("bake" in the recipe, see AnimBake) into
// flipbooks: the baked bones become one bone whose displays are cells, each the pose those bones
// draw at one frame of a movement, drawn with AnimationPreview, trimmed to its visible pixels
// with a transparent rim for filtering and placed so that the armature origin falls on a pixel
// corner (a burst at a whole position draws its cell unresampled). The bone keys its display at
// every frame where the picture changes, so a movement keeps its length and its end.
//
// Where every baked bone has one colour all through a movement (a burst tinted per fruit, say),
// the cells are drawn white and that colour becomes the baked bone's colour in the movement:
// movements differing only in colour then share their cells. Equal cells are kept once.
class Flipbook {
public:
    Flipbook() = default;
    ~Flipbook();
    Flipbook(const Flipbook&) = delete;
    Flipbook& operator=(const Flipbook&) = delete;

    // Bakes every armature of source with a bake, drawing pictures from lookup; false (each
    // problem reported with its recipe line) when one cannot be baked as it is drawn.
    bool bake(const Animation& source, const AnimationPreview::Lookup& lookup);

    // The animation as the game loads it (the armatures without a bake as they were; kept bones
    // show their frames from the sheets they are in).
    const Animation& animation() const { return m_animation; }
    // The cells baked into a sheet, named as the animation's displays name them. Owned by the
    // flipbook.
    std::vector<SpriteSheet::Frame> cellsOf(const std::string& sheet) const;
    // The sheet a cell is baked into; empty for a frame that is no cell.
    std::string sheetOf(const std::string& frame) const;
    // A cell by its frame name, null for a frame that is no cell.
    cairo_surface_t* picture(const std::string& frame) const;

private:
    struct Cell {
        std::string sheet;
        SpriteSheet::Frame frame;
    };

    bool bakeArmature(const AnimArmature& source, const AnimationPreview::Lookup& lookup, int step, AnimArmature& out);

    Animation m_animation;
    std::vector<Cell> m_cells;
};

}  // namespace assetgen
