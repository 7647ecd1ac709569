#pragma once

#include <string>

#include "Recipe.h"

namespace assetgen {

// Writes "particle NAME.plist" recipes as standard particle property lists. Each body line is
// "KEY VALUE": a number, a word (textureFileName), or four numbers for a colour key
// (startColor, startColorVariance, finishColor, finishColorVariance: red green blue alpha, 0..1).
class ParticleBuilder {
public:
    static bool write(const Recipe& recipe, const std::string& outDir);
};

}  // namespace assetgen
