#pragma once

#include <string>

namespace ze {

// Remembers which characters a label has already reported missing, so that a label whose text
// keeps changing logs each missing character once rather than on every change.
class MissingGlyphLog {
public:
    // Logs one line for the characters of missing not reported before.
    void report(const std::string& font, const std::u32string& missing, const std::string& text);
    void reset() { m_reported.clear(); }

private:
    std::u32string m_reported;
};

}  // namespace ze
