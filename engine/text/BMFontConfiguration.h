#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/text/LayoutFont.h"

namespace ze {

struct BMFontChar {
    char32_t id = 0;
    Rect source;  // pixels in the page picture, origin top-left
    GlyphMetrics metrics;
    int page = 0;
};

// The contents of a text BMFont (".fnt") file: the line metrics, the page pictures (full paths,
// next to the .fnt), the characters and the kerning pairs.
class BMFontConfiguration : public LayoutFont {
public:
    // Reads fntFile through FileUtils, once: later calls (failures too) come from a cache.
    // A missing or malformed file logs one line naming the file and the problem and gives null.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    static void purgeCache();

    // Parses the text of a .fnt file; page names are taken below pageDirectory. Null (and the
    // problem in *error) when the text is malformed or truncated.
    static std::shared_ptr<BMFontConfiguration> parse(std::string_view text, const std::string& pageDirectory,
                                                      std::string* error);

    std::optional<GlyphMetrics> glyphMetrics(char32_t codePoint) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const override { return m_lineHeight; }

    const BMFontChar* findChar(char32_t codePoint) const;
    float getBase() const { return m_base; }
    Size getPageSize() const { return m_pageSize; }  // the scaleW × scaleH every page is cut from
    const std::vector<std::string>& getPageFiles() const { return m_pageFiles; }
    const std::string& getFace() const { return m_face; }
    size_t getCharCount() const { return m_chars.size(); }

private:
    friend class BMFontParser;
    static uint64_t pairKey(char32_t first, char32_t second) { return (uint64_t(first) << 32) | second; }

    std::string m_face;
    float m_lineHeight = 0;
    float m_base = 0;
    Size m_pageSize;
    std::vector<std::string> m_pageFiles;
    std::unordered_map<char32_t, BMFontChar> m_chars;
    std::unordered_map<uint64_t, float> m_kernings;
};

}  // namespace ze
