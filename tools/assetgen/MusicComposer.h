#pragma once

#include "AudioEncoder.h"
#include "Recipe.h"

namespace assetgen {

// A stereo music loop from
//   music NAME bpm= bars= key=C4 chords="I V vi IV" seed= [swing=0] [drums=1] [lead=bell] [mood=]
// chords follow the progression one per bar; a seeded melody on the key's pentatonic scale is
// phrased A A' B A over the loop; bass, arpeggio and drums keep time. Notes that ring past the
// end wrap round to the start, so the loop is seamless.
class MusicComposer {
public:
    static AudioBuffer render(const Recipe& recipe);
};

}  // namespace assetgen
