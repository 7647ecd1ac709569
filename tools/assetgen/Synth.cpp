/*
 * Turns the layers of a sound recipe into one buffer of mono samples. render() settles the length
 * first, because the buffer keeps its size during mixing, then adds each layer into it with
 * tone(), noise() or voice() and normalises the sum last. A notes layer is played as a series of
 * tones. Layers add to what is already there, so they may overlap freely.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "VoiceLine.h"

namespace assetgen {

// Works through MIDI numbers, where A4 is 69 and twelve steps double the frequency. C5 gives 12 *
// (5 + 1) + 0 = 72, three semitones above A4, so about 523.25 Hz. A name without an octave gets 4,
// and one that does not start with a capital A to G gives 440.
double Synth::noteFrequency(const std::string& note) {
    static const int steps[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.empty() || note[0] < 'A' || note[0] > 'G') return 440;
    int semi = steps[note[0] - 'A'];
    size_t i = 1;
    if (i < note.size() && note[i] == '#') ++semi, ++i;
    else if (i < note.size() && note[i] == 'b') --semi, ++i;
    int octave = i < note.size() ? std::atoi(note.c_str() + i) : 4;
    int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// ph counts cycles, not radians. The shapes with corners use its fraction f, but bell needs the
// whole phase: its 2.76 partial does not repeat with each cycle and would jump if ph were wrapped.
// An unknown kind gives a sine.
double Synth::wave(const std::string& kind, double ph) {
    double f = ph - std::floor(ph);
    if (kind == "square") return f < 0.5 ? 0.6 : -0.6;
    if (kind == "tri") return 4 * std::fabs(f - 0.5) - 1;
    if (kind == "saw") return (2 * f - 1) * 0.7;
    if (kind == "bell") return 0.7 * std::sin(2 * M_PI * ph) + 0.3 * std::sin(2 * M_PI * ph * 2.76);
    return std::sin(2 * M_PI * ph);
}

double Synth::envelope(const Command& c, double t, double dur) {
    // The default release is 0.05 s but at most 30% of the layer, so dur=0.1 fades out over 0.03
    // s.
    double attack = c.opt("attack", 0.004), release = c.opt("release", std::min(0.05, dur * 0.3));
    double e = 1;
    if (t < attack) e = t / attack;
    if (t > dur - release) e *= std::max(0.0, (dur - t) / release);
    if (c.has("decay")) e *= std::exp(-t / c.opt("decay", 1));
    return e;
}

void Synth::tone(std::vector<float>& out, int rate, const Command& c, double at, bool wrap) {
    double dur = c.opt("dur", 0.2), f1 = c.opt("f", 440), f2 = c.opt("f2", f1), vol = c.opt("vol", 0.7);
    double vib = c.opt("vib", 0), vibf = c.opt("vibf", 6);
    std::string kind = c.optStr("wave", "sine");
    double phase = 0;
    size_t start = size_t(at * rate), n = size_t(dur * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        // The pitch glides by equal ratios: from 440 to 880 it is at about 622 Hz halfway. vib is
        // a fraction of the pitch, so 0.02 at 440 Hz swings 8.8 Hz each way.
        double f = f1 * std::pow(f2 / f1, t / dur) * (1 + vib * std::sin(2 * M_PI * vibf * t));
        // Summed step by step because f changes over time; f * t would give the wrong pitch during
        // a glide.
        phase += f / rate;
        size_t idx = start + i;
        if (idx >= out.size()) {
            if (!wrap) break;
            idx %= out.size();
        }
        out[idx] += float(vol * envelope(c, t, dur) * wave(kind, phase));
    }
}

void Synth::noise(std::vector<float>& out, int rate, const Command& c, bool wrap, unsigned seed) {
    double dur = c.opt("dur", 0.2), vol = c.opt("vol", 0.5), at = c.opt("at", 0);
    double lp1 = c.opt("lp", 8000), lp2 = c.opt("lp2", lp1), hp = c.opt("hp", 0);
    // The fixed start value gives the same noise on each run for the same seed. Xorshift cannot
    // leave zero, so state must not start there.
    uint32_t state = 2463534242u ^ seed;
    double low = 0, highPrev = 0, highOut = 0;
    size_t start = size_t(at * rate), n = size_t(dur * rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double white = (state / 4294967295.0) * 2 - 1;
        double cutoff = lp1 * std::pow(lp2 / lp1, t / dur);
        // One-pole low-pass coefficient: a cutoff at a tenth of the sample rate gives 1 -
        // exp(-0.628), about 0.47.
        double k = 1 - std::exp(-2 * M_PI * cutoff / rate);
        low += k * (white - low);
        double v = low;
        if (hp > 0) {
            double a = 1 / (1 + 2 * M_PI * hp / rate);
            highOut = a * (highOut + v - highPrev);
            highPrev = v;
            v = highOut;
        }
        size_t idx = start + i;
        if (idx >= out.size()) {
            if (!wrap) break;
            idx %= out.size();
        }
        out[idx] += float(vol * envelope(c, t, dur) * v * 1.6);
    }
}

void Synth::voice(std::vector<float>& out, int rate, const Command& c, bool wrap) {
    // These arguments and defaults must match the measuring call in render(), or the line is
    // spoken twice and the measured length may not fit it.
    std::vector<float> spoken = VoiceLine::speak(c.str(0), c.optStr("voice", "en-us+f3"), int(c.opt("pitch", 70)),
                                                 int(c.opt("speed", 150)), rate);
    double vol = c.opt("vol", 1);
    size_t start = size_t(c.opt("at", 0) * rate);
    for (size_t i = 0; i < spoken.size(); ++i) {
        size_t idx = start + i;
        if (idx >= out.size()) {
            if (!wrap) break;
            idx %= out.size();
        }
        out[idx] += float(vol * spoken[i]);
    }
}

void Synth::normalize(std::vector<float>& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::fabs(v));
    // Silence has no peak to scale by, and the division below would fail on it.
    if (top <= 0) return;
    double k = peak / top;
    // tanh bends the loudest parts: with peak 0.85 the top sample ends at about 0.92, with peak 1
    // at 1.
    for (float& v : s) v = float(std::tanh(v * k * 1.1) / std::tanh(1.1));
}

AudioBuffer Synth::render(const Recipe& r) {
    AudioBuffer buf;
    const int rate = buf.rate;
    bool wrap = r.head.opt("loop", 0) != 0;
    // Length: explicit, or the end of the latest layer (voice lines are measured by speaking).
    double len = r.head.opt("len", 0);
    std::vector<std::vector<float>> voices;
    if (len <= 0) {
        for (const Command& c : r.body) {
            double end = c.opt("at", 0);
            if (c.op == "notes") {
                std::stringstream ss(c.optStr("list"));
                int count = 0;
                for (std::string n; ss >> n;) ++count;
                // Three notes with step 0.1 and the default 0.3 end 0.1 * 2 + 0.3 = 0.5 s after
                // "at". The 0.3 has to agree with the default set where the notes are played.
                end += c.opt("step", 0.1) * std::max(0, count - 1) + c.opt("dur", 0.3);
            } else if (c.op == "voice") {
                end += VoiceLine::speak(c.str(0), c.optStr("voice", "en-us+f3"), int(c.opt("pitch", 70)),
                                        int(c.opt("speed", 150)), rate).size() / double(rate);
            } else {
                end += c.opt("dur", 0.2);
            }
            len = std::max(len, end);
        }
        len += 0.02;
    }
    buf.samples.assign(size_t(std::max(0.05, len) * rate), 0.0f);
    unsigned seed = 1;
    for (const Command& c : r.body) {
        if (c.op == "tone") {
            tone(buf.samples, rate, c, c.opt("at", 0), wrap);
        } else if (c.op == "noise") {
            noise(buf.samples, rate, c, wrap, seed++ * 7919u);
        } else if (c.op == "notes") {
            std::stringstream ss(c.optStr("list"));
            double at = c.opt("at", 0), step = c.opt("step", 0.1);
            for (std::string n; ss >> n; at += step) {
                // Each note plays from its own copy of the layer, with f set and f2 dropped so
                // that it holds its pitch.
                Command t = c;
                t.opts["f"] = std::to_string(noteFrequency(n));
                t.opts.erase("f2");
                if (!t.has("dur")) t.opts["dur"] = "0.3";
                tone(buf.samples, rate, t, at, wrap);
            }
        } else if (c.op == "voice") {
            voice(buf.samples, rate, c, wrap);
        } else {
            std::fprintf(stderr, "assetgen: %s: unknown sound layer '%s', skipped\n", c.where.c_str(), c.op.c_str());
        }
    }
    // Done on the finished mix, so vol sets only the balance between layers and peak the final
    // loudness.
    normalize(buf.samples, r.head.opt("peak", 0.85));
    return buf;
}

}  // namespace assetgen
