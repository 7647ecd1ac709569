#pragma once

#include <string>

#include "Palette.h"
#include "Recipe.h"

namespace assetgen {

// Makes a text BMFont (".fnt" with one page picture next to it) from
//   font NAME.fnt size=S chars="0123456789" [fill=PAINT] [stroke=COLOUR] [lw=N] [shadow=N]
//        [map="X=×|.=Level "]
// in the game's text face. "map" draws a character as another text (empty: an invisible glyph),
// for labels whose format uses a character as a decoration.
class FontBuilder {
public:
    static bool write(const Recipe& recipe, const Palette& palette, const std::string& outDir);
};

}  // namespace assetgen
