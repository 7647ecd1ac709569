/*
 * Logs missing characters by comparing them with those already in m_reported.
 */
#include "engine/text/MissingGlyphLog.h"

#include "engine/base/Log.h"
#include "engine/text/Utf8.h"

namespace ze {

void MissingGlyphLog::report(const std::string& font, const std::u32string& missing, const std::string& text)
{
    std::string fresh;
    for (char32_t c : missing) {
        if (m_reported.find(c) != std::u32string::npos) continue;
        // Recorded at once, so a character repeated within missing is also listed only once.
        m_reported.push_back(c);
        fresh += encodeUtf8(c);
    }
    if (!fresh.empty())
        log("Label: font '%s' has no glyph for \"%s\" (in \"%s\"); skipped", font.c_str(), fresh.c_str(), text.c_str());
}

}  // namespace ze
