/*
 * Lays out text with an AtlasFont and draws it as quads cut from one picture. Creation loads the
 * picture, checks the cell grid against it and then fills the batch; setString refills it, and
 * draw only passes it on. The picture and font stay fixed after creation, so m_missing never needs
 * a reset.
 */
#include "engine/text/LabelAtlas.h"

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/TextLayout.h"
#include "engine/text/Utf8.h"

namespace ze {

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                               int startCharMap)
{
    LabelAtlas* label = new LabelAtlas();
    if (!label->initWithCharMap(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool LabelAtlas::initWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth,
                                 int itemHeight, int startCharMap)
{
    if (!Node::init()) return false;
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) return false;  // the cache has logged the file
    // Checked before the cast to char32_t, which would turn a negative number into a huge one.
    // 0x10FFFF is the last Unicode code point.
    if (startCharMap < 0 || startCharMap > 0x10FFFF) {
        log("LabelAtlas '%s': start character %d is out of range", charMapFile.c_str(), startCharMap);
        return false;
    }
    // Built as a local and stored once it proves valid; updateContent dereferences m_font, so it
    // must be set before that call.
    AtlasFont font(texture->getPixelsWide(), texture->getPixelsHigh(), itemWidth, itemHeight,
                   static_cast<char32_t>(startCharMap));
    if (!font.isValid()) {
        log("LabelAtlas '%s': %dx%d cells do not fit the %dx%d picture", charMapFile.c_str(), itemWidth, itemHeight,
            texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    m_texture = texture;
    m_font = font;
    m_charMapFile = charMapFile;
    m_text = text;
    updateContent();
    return true;
}

void LabelAtlas::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    updateContent();
}

void LabelAtlas::updateContent()
{
    TextLayout layout = layoutText(decodeUtf8(m_text), *m_font);
    m_missing.report(m_charMapFile, layout.missing, m_text);
    m_batch.clear();
    // Layout places only characters the font gave metrics for, and cellFor is relied on to return
    // a cell for each of those.
    for (const PlacedGlyph& glyph : layout.glyphs) m_batch.add(m_texture.get(), glyph.quad, *m_font->cellFor(glyph.codePoint));
    setContentSize(layout.size);
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& transform)
{
    // The tint keeps its default of opaque white, so only the node's colour and opacity apply.
    m_batch.draw(renderer, transform, getDisplayedColor(), getDisplayedOpacity());
}

}  // namespace ze
