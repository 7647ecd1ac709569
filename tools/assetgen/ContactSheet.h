#pragma once

#include <string>

#include "Palette.h"
#include "Recipe.h"

namespace assetgen {

// Draws every picture and sheet frame of the recipe book, scaled into labelled cells on a
// checkerboard (so transparency shows), onto numbered review pages "contact_NN.png"; and every
// animation's rest pose and five frames of each movement onto "animations_NN.png" (a baked
// armature as its recipe poses it and as its flipbook shows it).
class ContactSheet {
public:
    static bool write(const RecipeBook& book, const Palette& palette, const std::string& dir);

private:
    static bool writeAnimations(const RecipeBook& book, const Palette& palette, const std::string& dir);
};

}  // namespace assetgen
