/*
 * Opens the two fonts through FreeType and wraps them for cairo, once for each thread that asks.
 * Drawing uses the cairo faces, while the glyph lookup asks the FreeType face directly, so both
 * handles are kept side by side.
 */
#include "FontFaces.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace assetgen {

// The environment variable replaces the default path unchecked; a wrong path shows up when the
// constructor opens the font.
const char* FontFaces::textPath() {
    const char* env = std::getenv("ASSETGEN_TEXT_FONT");
    return env ? env : "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf";
}

const char* FontFaces::emojiPath() {
    const char* env = std::getenv("ASSETGEN_EMOJI_FONT");
    return env ? env : "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
}

FontFaces& FontFaces::forThisThread() {
    // Built on the thread's first call and destroyed when the thread ends, so the returned
    // reference must not be handed to another thread.
    thread_local FontFaces faces;
    return faces;
}

FontFaces::FontFaces() {
    // Stays null if FreeType fails to start, which makes both tests below skip the font files and
    // take their fallbacks.
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        std::fprintf(stderr, "assetgen: FreeType failed to start; text falls back to cairo's sans face\n");
    }
    m_library = lib;
    // Shared by all threads, although the constructor runs in each of them.
    static std::once_flag textWarn, emojiWarn;
    FT_Face face = nullptr;
    if (lib && FT_New_Face(lib, textPath(), 0, &face) == 0) {
        m_textFace = face;
        m_text = cairo_ft_font_face_create_for_ft_face(face, 0);
    } else {
        std::call_once(textWarn, [] {
            std::fprintf(stderr, "assetgen: cannot open the text font %s; using cairo's sans face\n", textPath());
        });
        m_text = cairo_toy_font_face_create("sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    face = nullptr;
    if (lib && FT_New_Face(lib, emojiPath(), 0, &face) == 0) {
        m_emojiFace = face;
        // FT_LOAD_COLOR asks FreeType for the colour version of the glyphs.
        m_emoji = cairo_ft_font_face_create_for_ft_face(face, FT_LOAD_COLOR);
    } else {
        std::call_once(emojiWarn, [] {
            std::fprintf(stderr, "assetgen: cannot open the emoji font %s; artwork glyphs become plain shapes\n",
                         emojiPath());
        });
    }
}

FontFaces::~FontFaces() {
    if (m_text) cairo_font_face_destroy(m_text);
    if (m_emoji) cairo_font_face_destroy(m_emoji);
    // The cairo faces may still be referenced by cached scaled fonts, which keep using the
    // FreeType faces; those are released with the process.
}

unsigned FontFaces::emojiGlyph(const std::string& utf8) const {
    if (!m_emojiFace || utf8.empty()) return 0;
    // Decode the first code point; variation selectors after it do not change the glyph.
    const unsigned char* s = reinterpret_cast<const unsigned char*>(utf8.data());
    char32_t cp = 0;
    int extra = 0;
    if (s[0] < 0x80) cp = s[0];
    else if ((s[0] & 0xE0) == 0xC0) cp = s[0] & 0x1F, extra = 1;
    else if ((s[0] & 0xF0) == 0xE0) cp = s[0] & 0x0F, extra = 2;
    else cp = s[0] & 0x07, extra = 3;
    // Each following byte adds six bits: E2 9D A4 starts as 2, becomes 0x9D and ends as 0x2764.
    // The size test stops at the end of a truncated string.
    for (int i = 1; i <= extra && i < int(utf8.size()); ++i) cp = (cp << 6) | (s[i] & 0x3F);
    return FT_Get_Char_Index(static_cast<FT_Face>(m_emojiFace), cp);
}

}  // namespace assetgen
