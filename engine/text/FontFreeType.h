#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/text/LayoutFont.h"

namespace ze {

// One TrueType/OpenType face at one size, through FreeType. Glyphs are rendered once, as 8-bit
// coverage, and kept. Used from the main thread.
class FontFreeType : public LayoutFont {
public:
    static constexpr const char* DEFAULT_FONT = "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
    static constexpr const char* FALLBACK_FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr float MAX_SIZE = 512;

    struct Glyph {
        GlyphMetrics metrics;
        int width = 0, height = 0;
        std::vector<uint8_t> coverage;  // width × height, rows top-down
    };

    // Opens fontFile (a resource name or a path) at size (pixels per em); null with a log line
    // when the file is missing or not a font.
    static std::shared_ptr<FontFreeType> create(const std::string& fontFile, float size);
    // A shared font for a style: fontFile when it opens (empty = the default), otherwise the
    // default font, otherwise the fallback, each miss logged once. Null only when none opens.
    static std::shared_ptr<FontFreeType> getFont(const std::string& fontFile, float size);
    static void purgeCache();

    ~FontFreeType() override;
    FontFreeType(const FontFreeType&) = delete;
    FontFreeType& operator=(const FontFreeType&) = delete;

    const Glyph* glyph(char32_t codePoint) const;  // null when the face has none

    std::optional<GlyphMetrics> glyphMetrics(char32_t codePoint) const override;
    float kerning(char32_t first, char32_t second) const override;
    float lineHeight() const override { return m_lineHeight; }
    float ascender() const { return m_ascender; }
    float size() const { return m_size; }
    const std::string& path() const { return m_path; }

    struct Library;  // the FreeType library, shared by every open face

private:
    FontFreeType() = default;

    std::shared_ptr<Library> m_library;
    void* m_face = nullptr;  // FT_Face, kept out of this header
    std::string m_path;
    float m_size = 0;
    float m_lineHeight = 0;
    float m_ascender = 0;
    bool m_hasKerning = false;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_glyphs;  // null entries: no glyph
};

}  // namespace ze
