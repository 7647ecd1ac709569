#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/GlyphBatch.h"
#include "engine/text/MissingGlyphLog.h"
#include "engine/text/TextAlignment.h"
#include "engine/text/TextRasterizer.h"

namespace ze {

class BMFontConfiguration;
class FontFreeType;
class Texture2D;

// A text node. Bitmap-font labels draw one quad per glyph from the font's pages (one batch per
// page); system-font and TTF labels render their whole text into one texture with FreeType,
// again only when the text or the style changes. The content size is the laid-out text (or
// the dimensions, when set) and the anchor is the centre.
class Label : public Node {
public:
    // Null (with a log line naming the file and the problem) when the font or a page picture
    // is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // font: a font file, or a family name that stands for the default font. A font that does
    // not open falls back to the default, then to DejaVu Sans.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // An empty label in the default font at 24.
    static Label* create();

    // Switches to a bitmap font; false (the label unchanged) when it cannot be loaded.
    bool setBMFontFilePath(const std::string& fntFile);
    const std::string& getBMFontFilePath() const { return m_bmFontFile; }
    // Switches to a FreeType font; false (the label unchanged) when no font opens.
    bool setTTFFont(const std::string& fontFile, float fontSize);
    // The size of FreeType text (bitmap fonts have theirs built in).
    void setSystemFontSize(float fontSize);
    float getSystemFontSize() const { return m_fontSize; }
    bool isBMFont() const { return m_bmFont != nullptr; }

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    int getStringNumLines() const { return m_lineCount; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, m_vAlignment); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(m_hAlignment, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
    TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

    // A width above 0 wraps the text at it; a height above 0 fixes the height. 0 × 0: the text's size.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setMaxLineWidth(float width) { setWidth(width); }

    // Glyph colour: baked into FreeType text, multiplied into bitmap-font glyphs. The node's
    // colour and opacity tint either.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_style.color; }
    // Outline and shadow apply to FreeType text; bitmap fonts carry their own.
    void enableOutline(const Color4B& color, int size = 1);
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 128), const Size& offset = Size(2, -2));
    void disableEffect();

    // The quads the label draws, in its own space (for inspection and tests).
    const GlyphBatch& getGlyphBatch() const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "Label"; }
    std::optional<std::string> getDisplayText() const override { return m_text; }

protected:
    Label();
    bool init() override;
    // Lays the text out again and takes its size; FreeType text is rendered on the next draw.
    void updateContent();
    void renderTexture() const;

private:
    std::string m_text;
    std::u32string m_codePoints;
    TextHAlignment m_hAlignment = TextHAlignment::LEFT;
    TextVAlignment m_vAlignment = TextVAlignment::TOP;
    Size m_dimensions;
    TextStyle m_style;
    int m_lineCount = 0;

    std::shared_ptr<const BMFontConfiguration> m_bmFont;
    std::string m_bmFontFile;
    std::vector<RefPtr<Texture2D>> m_pages;

    std::shared_ptr<FontFreeType> m_ttfFont;
    std::string m_fontFile;
    float m_fontSize = 24;
    mutable TextLayout m_layout;
    mutable bool m_textureDirty = false;
    mutable RefPtr<Texture2D> m_texture;
    mutable uint32_t m_textureGeneration = 0;

    mutable GlyphBatch m_batch;
    MissingGlyphLog m_missing;
};

}  // namespace ze
