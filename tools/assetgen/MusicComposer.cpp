/*
 * Renders a looping stereo track from a recipe's tempo, key, chords and seed. The buffer is sized
 * to the exact length of the bars first, and every voice is then added into it through the mixer,
 * wrapping past the end so that tails ring on into the start of the loop. Accompaniment goes in
 * bar by bar and the melody in phrases of two bars. Levels are settled by one normalization after
 * everything is mixed. All random choices derive from the seed and from positions in the bar grid,
 * so a recipe gives the same music each time.
 */
#include "MusicComposer.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "Synth.h"

namespace assetgen {

namespace {

// Adds sounds to what the buffer already holds. The buffer must have its full length before the
// first call, because positions are taken modulo the frame count.
struct Mixer {
    std::vector<float>& out;  // interleaved stereo
    int rate;
    size_t frames() const { return out.size() / 2; }

    // A note with a plucked envelope; pan -1 (left) … 1 (right).
    void note(double at, double dur, double freq, double vol, double pan, const std::string& kind, double decay) {
        // The extra quarter second holds the fade after the note's end.
        size_t start = size_t(at * rate), n = size_t((dur + 0.25) * rate);
        // The squares of the two gains add up to vol squared, so loudness stays even across the
        // stereo field: pan 0.5 gives 0.5 left and 0.87 right.
        double gl = vol * std::sqrt((1 - pan) / 2), gr = vol * std::sqrt((1 + pan) / 2);
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate;
            // The 6 ms rise avoids a click at the start.
            double env = std::min(1.0, t / 0.006) * std::exp(-t / decay);
            if (t > dur) env *= std::max(0.0, 1 - (t - dur) / 0.25);
            double v = env * Synth::wave(kind, freq * t);
            size_t idx = ((start + i) % frames()) * 2;
            out[idx] += float(v * gl);
            out[idx + 1] += float(v * gr);
        }
    }
    void drum(double at, int kind, uint32_t seed, double vol) {
        size_t start = size_t(at * rate), n = size_t((kind == 0 ? 0.22 : kind == 1 ? 0.16 : 0.05) * rate);
        // The noise generator would stay at zero if it started there; mixing the seed with a
        // constant keeps small seeds, 0 included, away from that.
        uint32_t s = 0x9e3779b9u ^ seed;
        double low = 0, phase = 0;
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate, v;
            s ^= s << 13;
            s ^= s >> 17;
            s ^= s << 5;
            double white = s / 2147483648.0 - 1;
            if (kind == 0) {  // kick: a falling sine
                // The pitch falls from 135 towards 45 Hz, so the phase is summed sample by sample;
                // multiplying time by the current pitch would bend it wrongly.
                phase += (45 + 90 * std::exp(-t / 0.03)) / rate;
                v = std::sin(2 * M_PI * phase) * std::exp(-t / 0.08);
            } else if (kind == 1) {  // clap: band-limited noise
                // The running average follows the low part of the noise, and subtracting it leaves
                // the high part. The hat's larger factor follows more closely and leaves a thinner
                // sound.
                low += 0.35 * (white - low);
                v = (white - low) * 0.8 * std::exp(-t / 0.05);
            } else {  // hat: thin high noise
                low += 0.8 * (white - low);
                v = (white - low) * 0.5 * std::exp(-t / 0.012);
            }
            size_t idx = ((start + i) % frames()) * 2;
            out[idx] += float(v * vol);
            out[idx + 1] += float(v * vol);
        }
    }
};

struct Rng {
    uint32_t s;
    uint32_t next() {
        s = s * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short periods, so they are dropped.
        return s >> 8;
    }
    int below(int n) { return int(next() % uint32_t(n)); }
};

// Scale degree of a roman numeral and whether it is minor.
int chordRoot(const std::string& roman, bool& minor) {
    // Semitones above the tonic, matched against the whole numeral in lower case: "V" gives 7 and
    // major, "vi" gives 9 and minor. An unknown numeral falls back to the tonic.
    static const std::pair<const char*, int> table[] = {{"vii", 11}, {"iii", 4}, {"ii", 2}, {"iv", 5}, {"vi", 9},
                                                        {"v", 7},    {"i", 0}};
    std::string low;
    for (char c : roman) low += char(std::tolower(c));
    minor = !roman.empty() && std::islower(roman[0]);
    for (auto& [name, semis] : table)
        if (low == name) return semis;
    return 0;
}

}  // namespace

AudioBuffer MusicComposer::render(const Recipe& r) {
    const Command& h = r.head;
    AudioBuffer buf;
    buf.channels = 2;
    double bpm = h.opt("bpm", 112), beat = 60 / bpm;
    int bars = int(h.opt("bars", 16));
    double tonic = Synth::noteFrequency(h.optStr("key", "C4"));
    std::vector<std::string> chords;
    std::stringstream cs(h.optStr("chords", "I V vi IV"));
    for (std::string c; cs >> c;) chords.push_back(c);
    std::string lead = h.optStr("lead", "bell");
    bool drums = h.opt("drums", 1) != 0;
    double swing = h.opt("swing", 0);
    // Rounded to whole frames before doubling, so the sample count stays even. 16 bars at 112 bpm
    // last about 34.3 seconds.
    buf.samples.assign(size_t(bars * 4 * beat * buf.rate) * 2, 0.0f);
    Mixer mix{buf.samples, buf.rate};
    auto freq = [&](int semis) { return tonic * std::pow(2.0, semis / 12.0); };
    // Start time of an eighth in seconds. At 120 bpm, bar 1 and eighth 3 give 11 * 0.25 = 2.75; a
    // swing of 0.2 delays odd eighths by 0.05.
    auto eighth = [&](int bar, int i) { return (bar * 8 + i) * beat / 2 + (i % 2 ? swing * beat / 2 : 0); };

    // Melody phrases of two bars: A, A' (same start, new end), B, A.
    Rng rng{uint32_t(h.opt("seed", 1))};
    // Ten entries over two octaves; the clamps to 0 and 9 below must match this length.
    static const int pentatonic[] = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
    auto makePhrase = [&](int startDegree) {
        std::vector<std::pair<int, int>> notes;  // (eighth index in 16, scale index or -1 rest)
        int deg = startDegree;
        for (int i = 0; i < 16;) {
            // One eighth or four with a chance of a quarter each, two otherwise; the last is cut
            // so that the phrase fills exactly 16.
            int len = (rng.below(4) == 0) ? 1 : (rng.below(3) == 0 ? 4 : 2);
            if (i + len > 16) len = 16 - i;
            // The number is drawn even for the first note, which cannot rest. Changing the order
            // or count of draws changes the tune of every seed.
            bool rest = rng.below(7) == 0 && i > 0;
            notes.push_back({i, rest ? -1 : deg});
            deg = std::max(0, std::min(9, deg + rng.below(5) - 2));
            i += len;
        }
        notes.back().second = startDegree;  // phrases come home
        return notes;
    };
    auto a = makePhrase(2 + rng.below(3)), b = makePhrase(4 + rng.below(3));
    auto a2 = a;
    // Shifts the later half of the notes, counted by entries, by at most one scale step. Rests
    // stay rests.
    for (size_t i = a2.size() / 2; i < a2.size(); ++i)
        if (a2[i].second >= 0) a2[i].second = std::max(0, std::min(9, a2[i].second + rng.below(3) - 1));
    const std::vector<std::pair<int, int>>* phrases[] = {&a, &a2, &b, &a};

    for (int bar = 0; bar < bars; ++bar) {
        bool minor = false;
        // One chord per bar, starting over when the list ends: with four chords, bar 5 takes the
        // second.
        int root = chordRoot(chords[bar % chords.size()], minor);
        int third = root + (minor ? 3 : 4), fifth = root + 7;
        // bass: root and fifth
        mix.note(eighth(bar, 0), beat * 1.4, freq(root - 24), 0.42, 0, "tri", 0.5);
        mix.note(eighth(bar, 3), beat * 0.4, freq(root - 24), 0.3, 0, "tri", 0.3);
        mix.note(eighth(bar, 4), beat * 1.4, freq(fifth - 24), 0.38, 0, "tri", 0.5);
        // arpeggio
        const int arp[8] = {root, third, fifth, third + 12, fifth, third, root + 12, fifth};
        for (int i = 0; i < 8; ++i)
            mix.note(eighth(bar, i), beat * 0.45, freq(arp[i] - 12), 0.13, i % 2 ? 0.5 : -0.5, "tri", 0.18);
        // pad
        for (int s : {root, third, fifth}) mix.note(eighth(bar, 0), beat * 3.6, freq(s - 12), 0.05, 0, "sine", 2.5);
        if (drums) {
            for (int i = 0; i < 8; ++i) {
                if (i == 0 || i == 4 || (i == 7 && bar % 2)) mix.drum(eighth(bar, i), 0, bar * 8 + i, 0.55);
                if (i == 2 || i == 6) mix.drum(eighth(bar, i), 1, bar * 8 + i, 0.22);
                // The offset gives the hat other noise than the clap on the same eighth.
                mix.drum(eighth(bar, i), 2, bar * 8 + i + 1000, i % 2 ? 0.1 : 0.16);
            }
        }
    }
    // melody over the loop, phrase by phrase
    int phraseCount = bars / 2;
    // 16 bars hold eight phrases, so the four-phrase form plays twice.
    for (int p = 0; p < phraseCount; ++p) {
        const auto& ph = *phrases[p % 4];
        for (size_t i = 0; i < ph.size(); ++i) {
            if (ph[i].second < 0) continue;
            // A note lasts until the next entry, rests included, or to the end of the phrase; the
            // factor 0.9 leaves a small gap.
            int next = i + 1 < ph.size() ? ph[i + 1].first : 16;
            double at = (p * 16 + ph[i].first) * beat / 2, dur = (next - ph[i].first) * beat / 2 * 0.9;
            mix.note(at, dur, freq(pentatonic[ph[i].second]), 0.22, 0.15, lead, 0.45);
            mix.note(at + beat * 0.75, dur, freq(pentatonic[ph[i].second]), 0.05, -0.6, lead, 0.3);  // echo
        }
    }
    Synth::normalize(buf.samples, h.opt("peak", 0.8));
    return buf;
}

}  // namespace assetgen
