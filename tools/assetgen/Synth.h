#pragma once

#include <string>
#include <vector>

#include "AudioEncoder.h"
#include "Recipe.h"

namespace assetgen {

// Sound effects from layered recipe lines, all mixed into one mono buffer:
//   tone  at= dur= f= [f2=] [wave=sine|square|tri|saw|bell] [attack=] [release=] [decay=] [vol=] [vib=]
//   noise at= dur= [lp=] [lp2=] [hp=] [attack=] [release=] [decay=] [vol=]
//   notes at= step= list="C5 E5 G5" [dur=] [wave=] [decay=] [vol=]
//   voice "words" at= [pitch=] [speed=] [voice=en-us+f3] [vol=]   (spoken with espeak-ng)
// The sound lasts until its last layer ends, or len= seconds; with loop=1 anything past the end
// wraps round to the start so the sound loops without a click.
class Synth {
public:
    static AudioBuffer render(const Recipe& recipe);

    static double noteFrequency(const std::string& note);  // "A4" = 440, "C#5", "Eb3"
    static double wave(const std::string& kind, double phase);
    // Peak-normalises to the given level and softly limits.
    static void normalize(std::vector<float>& samples, double peak);

private:
    static void tone(std::vector<float>& out, int rate, const Command& c, double at, bool wrap);
    static void noise(std::vector<float>& out, int rate, const Command& c, bool wrap, unsigned seed);
    static void voice(std::vector<float>& out, int rate, const Command& c, bool wrap);
    static double envelope(const Command& c, double t, double dur);
};

}  // namespace assetgen
