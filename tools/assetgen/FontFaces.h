#pragma once

#include <cairo.h>
#include <string>

namespace assetgen {

// The game's text face (Comfortaa Bold) and the colour-emoji face, opened once per thread
// (FreeType faces must not be shared between threads). A missing font file logs once and falls
// back: text to cairo's sans face, emoji to null (the caller draws a plain shape instead).
class FontFaces {
public:
    static FontFaces& forThisThread();

    cairo_font_face_t* text() const { return m_text; }
    cairo_font_face_t* emoji() const { return m_emoji; }
    unsigned emojiGlyph(const std::string& utf8) const;  // 0 when the face lacks the character

    static const char* textPath();
    static const char* emojiPath();
    static constexpr double kEmojiStrike = 109;  // the colour bitmaps' only size

private:
    FontFaces();
    ~FontFaces();

    void* m_library = nullptr;
    void* m_textFace = nullptr;
    void* m_emojiFace = nullptr;
    cairo_font_face_t* m_text = nullptr;
    cairo_font_face_t* m_emoji = nullptr;
};

}  // namespace assetgen
