/*
 * Resolves a colour spec by cutting off its suffixes, following the remaining name through the
 * palette and parsing the hex value it ends at. Scale and opacity are applied last, so they work
 * equally on names and hex values.
 */
#include "Palette.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace assetgen {

Rgba Rgba::scaled(double k) const {
    if (k >= 1) {
        // At k = 1.3 a channel of 0.5 moves 30% of the way to 1 and becomes 0.65; from k = 2 the
        // result is pure white.
        double t = std::min(1.0, k - 1);
        return {r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
    }
    return {r * k, g * k, b * k, a};
}

namespace {

bool parseHex(const std::string& s, Rgba& out) {
    if (s.size() != 7 && s.size() != 9) return false;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        char* end = nullptr;
        std::string part = s.substr(1 + 2 * i, 2);
        v[i] = unsigned(std::strtoul(part.c_str(), &end, 16));
        if (*end) return false;
    }
    out = {v[0] / 255.0, v[1] / 255.0, v[2] / 255.0, v[3] / 255.0};
    return true;
}

}  // namespace

Rgba Palette::color(const std::string& spec, const std::string& where) const {
    std::string base = spec;
    double scale = 1, alpha = 1;
    // Everything after '~' is dropped here, so "*k" has to be written before it.
    if (auto p = base.find('~'); p != std::string::npos) {
        alpha = std::atof(base.c_str() + p + 1);
        base.resize(p);
    }
    if (auto p = base.find('*'); p != std::string::npos) {
        scale = std::atof(base.c_str() + p + 1);
        base.resize(p);
    }
    // A name may stand for another name. The limit of four steps keeps names that refer to each
    // other from looping forever.
    for (int depth = 0; depth < 4; ++depth) {
        auto it = m_names.find(base);
        if (it == m_names.end()) break;
        base = it->second;
    }
    Rgba c;
    if (!parseHex(base, c)) {
        std::fprintf(stderr, "assetgen: %s: unknown colour '%s', using magenta\n", where.c_str(), spec.c_str());
        c = {1, 0, 1, 1};
    }
    return c.scaled(scale).withAlpha(alpha);
}

}  // namespace assetgen
