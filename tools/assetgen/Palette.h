#pragma once

#include <map>
#include <string>

namespace assetgen {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 1;
    Rgba scaled(double k) const;  // k > 1 mixes towards white by (k - 1), k < 1 towards black
    Rgba withAlpha(double alpha) const { return {r, g, b, a * alpha}; }
};

// The game's named colours. A colour is written "#rrggbb", "#rrggbbaa" or a palette name, with
// optional suffixes "*k" (lighter for k > 1, darker below) and "~a" (opacity).
class Palette {
public:
    explicit Palette(const std::map<std::string, std::string>& names) : m_names(names) {}
    Rgba color(const std::string& spec, const std::string& where) const;

private:
    std::map<std::string, std::string> m_names;
};

}  // namespace assetgen
