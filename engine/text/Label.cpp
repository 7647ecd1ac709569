/*
 * Turns a string and a font into quads for GlyphBatch by two routes. The setters for text, font,
 * box, alignment and effects end in updateContent, which lays out m_codePoints and sets the
 * content size. With a bitmap font it also fills m_batch at once; with FreeType it only sets
 * m_textureDirty, and draw or getGlyphBatch calls renderTexture later. At most one of m_bmFont and
 * m_ttfFont is set, and the factories return no label without a font.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/Utf8.h"

namespace ze {

namespace {

// Lower-cases the characters of text only, so suffix must be given in lower case: "Title.TTF" ends
// with ".ttf".
bool endsWith(const std::string& text, const char* suffix)
{
    std::string s(suffix);
    if (text.size() < s.size()) return false;
    return std::equal(s.rbegin(), s.rend(), text.rbegin(),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

bool isFontFileName(const std::string& font)
{
    return endsWith(font, ".ttf") || endsWith(font, ".otf") || endsWith(font, ".ttc");
}

// Creates a label, lets configure set its font, and hands it to the release pool.
template <typename Configure>
Label* makeLabel(Label* label, Configure configure)
{
    // A label that fails has not reached the release pool yet, so it is deleted directly.
    if (!configure(label)) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

}  // namespace

Label::Label() = default;

bool Label::init()
{
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               int maxLineWidth)
{
    return makeLabel(new Label(), [&](Label* label) {
        if (!label->init()) return false;
        label->m_hAlignment = hAlignment;
        // A negative maxLineWidth becomes 0, which means no wrapping.
        label->m_dimensions = Size(static_cast<float>(std::max(0, maxLineWidth)), 0);
        // The text is stored directly rather than through setString, because there is no font to
        // lay it out with yet. setBMFontFilePath ends in updateContent, so the first layout runs
        // once with everything in place.
        label->m_text = text;
        label->m_codePoints = decodeUtf8(text);
        return label->setBMFontFilePath(fntFile);
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    return makeLabel(new Label(), [&](Label* label) {
        if (!label->init()) return false;
        label->m_hAlignment = hAlignment;
        label->m_vAlignment = vAlignment;
        label->m_dimensions = dimensions;
        label->m_text = text;
        label->m_codePoints = decodeUtf8(text);
        return label->setTTFFont(fontFile, fontSize);
    });
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    // Family names ("Arial", "") stand for the default font; only files are looked up.
    return createWithTTF(text, isFontFileName(font) ? font : std::string(), fontSize, dimensions, hAlignment,
                         vAlignment);
}

Label* Label::create() { return createWithSystemFont("", "", 24); }

bool Label::setBMFontFilePath(const std::string& fntFile)
{
    std::shared_ptr<const BMFontConfiguration> config = BMFontConfiguration::load(fntFile);
    if (!config) return false;
    // The pages are gathered in a local vector and the members are assigned after the last failure
    // exit, so a page that cannot be loaded leaves the label with its old font.
    std::vector<RefPtr<Texture2D>> pages;
    TextureCache* cache = Director::getInstance()->getTextureCache();
    for (const std::string& page : config->getPageFiles()) {
        Texture2D* texture = cache->addImage(page);
        if (!texture) {
            log("BMFont '%s': page picture '%s' cannot be loaded", fntFile.c_str(), page.c_str());
            return false;
        }
        // A size mismatch is only logged and the picture is still used. GlyphBatch::add divides by
        // the picture's real size, not by the size the font expects.
        if (texture->getContentSize() != config->getPageSize())
            log("BMFont '%s': page picture '%s' is %dx%d, the font expects %gx%g", fntFile.c_str(), page.c_str(),
                texture->getPixelsWide(), texture->getPixelsHigh(), config->getPageSize().width,
                config->getPageSize().height);
        pages.emplace_back(texture);
    }
    m_bmFont = std::move(config);
    m_bmFontFile = fntFile;
    m_pages = std::move(pages);
    // updateContent and draw choose the route by which font is set, so the other font has to be
    // dropped here.
    m_ttfFont.reset();
    m_texture = nullptr;
    // Characters reported for the old font may be missing from the new one too, and are then
    // logged again under its name.
    m_missing.reset();
    updateContent();
    return true;
}

bool Label::setTTFFont(const std::string& fontFile, float fontSize)
{
    std::shared_ptr<FontFreeType> font = FontFreeType::getFont(fontFile, fontSize);
    if (!font) return false;
    m_ttfFont = std::move(font);
    // Keeps the requested name, not the path that opened, so setSystemFontSize repeats the same
    // lookup, fallbacks included.
    m_fontFile = fontFile;
    m_fontSize = fontSize;
    m_bmFont.reset();
    m_bmFontFile.clear();
    m_pages.clear();
    m_missing.reset();
    updateContent();
    return true;
}

void Label::setSystemFontSize(float fontSize)
{
    // Does nothing for a bitmap font. The size is part of opening a FreeType font, so a new size
    // means getting another font and a new layout.
    if (m_ttfFont && fontSize != m_fontSize) setTTFFont(m_fontFile, fontSize);
}

void Label::setString(const std::string& text)
{
    if (text == m_text) return;
    m_text = text;
    // The decoded text is kept so that changes of font, alignment or box can lay it out again
    // without decoding.
    m_codePoints = decodeUtf8(text);
    updateContent();
}

void Label::setAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, m_vAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment)
{
    if (hAlignment == m_hAlignment && vAlignment == m_vAlignment) return;
    m_hAlignment = hAlignment;
    m_vAlignment = vAlignment;
    updateContent();
}

void Label::setDimensions(float width, float height)
{
    // Clamped before the comparison, so setting -5 where the width is already 0 counts as no
    // change.
    Size dimensions(std::max(0.f, width), std::max(0.f, height));
    if (dimensions == m_dimensions) return;
    m_dimensions = dimensions;
    updateContent();
}

void Label::setTextColor(const Color4B& color)
{
    if (color == m_style.color) return;
    m_style.color = color;
    // Colour does not move any glyph, so no new layout is needed. FreeType text must be rasterized
    // again, while bitmap glyphs read the colour in draw.
    m_textureDirty = m_ttfFont != nullptr;
}

void Label::enableOutline(const Color4B& color, int size)
{
    m_style.outlineColor = color;
    // The size is limited to 0 to 16. The style goes into textImageSize, so the content size has
    // to be computed again, not just the pixels.
    m_style.outlineSize = std::clamp(size, 0, 16);
    updateContent();
}

void Label::enableShadow(const Color4B& color, const Size& offset)
{
    m_style.shadow = true;
    m_style.shadowColor = color;
    m_style.shadowOffset = Vec2(std::clamp(offset.width, -16.f, 16.f), std::clamp(offset.height, -16.f, 16.f));
    updateContent();
}

void Label::disableEffect()
{
    m_style.outlineSize = 0;
    m_style.shadow = false;
    updateContent();
}

// Must run after any change to the inputs of the layout. With no font set it leaves the layout and
// content size as they are.
void Label::updateContent()
{
    const TextLayoutOptions options{m_hAlignment, m_vAlignment, m_dimensions.width, m_dimensions.height};
    if (m_bmFont) {
        m_layout = layoutText(m_codePoints, *m_bmFont, options);
        m_missing.report(m_bmFontFile, m_layout.missing, m_text);
        m_batch.clear();
        for (const PlacedGlyph& glyph : m_layout.glyphs) {
            // layoutText places only characters the font returned metrics for, so findChar is
            // relied on to find each of them, and its page must be an index into m_pages.
            const BMFontChar* c = m_bmFont->findChar(glyph.codePoint);
            m_batch.add(m_pages[static_cast<size_t>(c->page)].get(), glyph.quad, c->source);
        }
        setContentSize(m_layout.size);
    } else if (m_ttfFont) {
        m_layout = layoutText(m_codePoints, *m_ttfFont, options);
        m_missing.report(m_ttfFont->path(), m_layout.missing, m_text);
        TextImageSize size = textImageSize(m_layout, m_style);
        // The size of the image is used rather than m_layout.size, so the node's box matches the
        // single quad that renderTexture adds.
        setContentSize(Size(static_cast<float>(size.width), static_cast<float>(size.height)));
        // Several changes before the next draw cost one rasterization. Until then m_batch still
        // holds the previous quad, so readers must check this flag first.
        m_textureDirty = true;
    }
    m_lineCount = m_layout.lineCount;
}

// Replaces the batch with one quad showing the whole text. It needs m_ttfFont and an up-to-date
// m_layout.
void Label::renderTexture() const
{
    // Cleared before the work starts, so text that yields no image is not tried again on each
    // draw; the batch just stays empty.
    m_textureDirty = false;
    m_textureGeneration = RenderDevice::getGeneration();
    m_batch.clear();
    m_texture = nullptr;
    RefPtr<Texture2D> texture;
    texture.reset(new Texture2D());
    texture->release();  // the RefPtr holds the only reference
    if (RenderDevice::isAvailable()) {
        TextImage image = rasterizeLayout(m_layout, *m_ttfFont, m_style);
        if (image.width == 0 || !texture->initWithData(image.rgba.data(), image.width, image.height)) return;
    } else {
        // Nothing is drawn without GL: the quad keeps its size and batching, the pixels are skipped.
        TextImageSize size = textImageSize(m_layout, m_style);
        if (size.width == 0 || !texture->initWithSize(size.width, size.height)) return;
    }
    m_texture = texture;
    // The same rectangle serves as quad and source, so one texture pixel covers one label unit.
    Rect whole(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    m_batch.add(texture.get(), whole, whole);
}

const GlyphBatch& Label::getGlyphBatch() const
{
    // Renders pending FreeType text first, so a caller sees the current quad even before the first
    // draw. Bitmap batches are already current.
    if (m_ttfFont && m_textureDirty) renderTexture();
    return m_batch;
}

void Label::draw(Renderer* renderer, const AffineTransform& transform)
{
    // A changed device generation also forces a new render, even when text and style are the same.
    // Without a device that check is skipped, as the texture then has no text pixels to restore.
    if (m_ttfFont && (m_textureDirty || (RenderDevice::isAvailable() &&
                                         m_textureGeneration != RenderDevice::getGeneration())))
        renderTexture();
    // FreeType text has its colour in the pixels; bitmap glyphs take it here.
    m_batch.draw(renderer, transform, getDisplayedColor(), getDisplayedOpacity(),
                 m_bmFont ? m_style.color : Color4B(255, 255, 255, 255));
}

}  // namespace ze
