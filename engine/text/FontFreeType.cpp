/*
 * Opens font files with FreeType at a fixed size and renders characters to coverage bitmaps on
 * demand. getFont() tries the requested font, then the default, then the fallback, taking each
 * from the cache or opening it through create(). glyph() renders a character on first use and
 * keeps the result, which glyphMetrics() reads, while kerning() asks the face directly. The caches
 * and the shared library pointer have no lock, so calls must not overlap between threads.
 */
#include "engine/text/FontFreeType.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <map>
#include <set>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

struct FontFreeType::Library {
    FT_Library handle = nullptr;
    ~Library()
    {
        if (handle) FT_Done_FreeType(handle);
    }
};

namespace {

// Fonts keep the library alive, so faces close before it whatever the order of destruction.
std::shared_ptr<FontFreeType::Library> sharedLibrary()
{
    // A weak pointer lets the library close with its last font; the next call then starts a new
    // one.
    static std::weak_ptr<FontFreeType::Library> weak;
    std::shared_ptr<FontFreeType::Library> library = weak.lock();
    if (!library) {
        library = std::make_shared<FontFreeType::Library>();
        if (FT_Init_FreeType(&library->handle) != 0) {
            log("FreeType: cannot initialise the library");
            return nullptr;
        }
        weak = library;
    }
    return library;
}

FT_Face face(void* handle) { return static_cast<FT_Face>(handle); }

std::map<std::pair<std::string, float>, std::shared_ptr<FontFreeType>> g_fonts;
// Names are kept without a size, so a failure at one size also rules out sizes not yet cached,
// until purgeCache().
std::set<std::string> g_reportedFonts;

}  // namespace

std::shared_ptr<FontFreeType> FontFreeType::create(const std::string& fontFile, float size)
{
    // Written as !(size > 0) so that NaN is refused too.
    if (!(size > 0) || size > MAX_SIZE) {
        log("Font '%s': size %g is out of range", fontFile.c_str(), size);
        return nullptr;
    }
    std::string path = FileUtils::getInstance()->fullPathForFilename(fontFile);
    if (path.empty()) {
        log("Font '%s': file not found", fontFile.c_str());
        return nullptr;
    }
    std::shared_ptr<Library> library = sharedLibrary();
    if (!library) return nullptr;
    FT_Face handle = nullptr;
    if (FT_New_Face(library->handle, path.c_str(), 0, &handle) != 0) {
        log("Font '%s': %s is not a font FreeType can open", fontFile.c_str(), path.c_str());
        return nullptr;
    }
    // FreeType takes sizes in 64ths of a point, and at 72 dpi a point is one pixel: size 12.5
    // becomes 800. The width of 0 means the same as the height.
    if (FT_Select_Charmap(handle, FT_ENCODING_UNICODE) != 0 ||
        FT_Set_Char_Size(handle, 0, static_cast<FT_F26Dot6>(std::lround(size * 64)), 72, 72) != 0) {
        log("Font '%s': no Unicode map or no scalable outlines", fontFile.c_str());
        // No FontFreeType owns the face yet, so it has to be closed here.
        FT_Done_Face(handle);
        return nullptr;
    }
    std::shared_ptr<FontFreeType> font(new FontFreeType());
    font->m_library = std::move(library);
    font->m_face = handle;
    font->m_path = path;
    font->m_size = size;
    font->m_ascender = static_cast<float>(handle->size->metrics.ascender) / 64.f;
    font->m_lineHeight = static_cast<float>(handle->size->metrics.height) / 64.f;
    font->m_hasKerning = FT_HAS_KERNING(handle);
    return font;
}

std::shared_ptr<FontFreeType> FontFreeType::getFont(const std::string& fontFile, float size)
{
    // Checked before the loop, because a bad size would make create() fail for every candidate and
    // mark usable fonts as failed.
    if (!(size > 0) || size > MAX_SIZE) {
        log("Font '%s': size %g is out of range", fontFile.c_str(), size);
        return nullptr;
    }
    std::string candidates[] = {fontFile, DEFAULT_FONT, FALLBACK_FONT};
    for (const std::string& candidate : candidates) {
        if (candidate.empty()) continue;
        auto key = std::make_pair(candidate, size);
        auto it = g_fonts.find(key);
        if (it != g_fonts.end()) return it->second;
        // A font that failed once is not tried (and logged) again.
        if (g_reportedFonts.count(candidate)) continue;
        std::shared_ptr<FontFreeType> font = create(candidate, size);
        if (font) {
            // Stored under the candidate that opened, not the name requested, so all names that
            // fall back to it share one font.
            g_fonts.emplace(key, font);
            return font;
        }
        g_reportedFonts.insert(candidate);
        logDebug("Font '%s': falling back to the next font", candidate.c_str());
    }
    return nullptr;
}

void FontFreeType::purgeCache()
{
    g_fonts.clear();
    g_reportedFonts.clear();
}

FontFreeType::~FontFreeType()
{
    // Members are destroyed after this body, so m_library still keeps the library open while the
    // face closes.
    if (m_face) FT_Done_Face(face(m_face));
}

const FontFreeType::Glyph* FontFreeType::glyph(char32_t codePoint) const
{
    auto cached = m_glyphs.find(codePoint);
    if (cached != m_glyphs.end()) return cached->second.get();

    std::unique_ptr<Glyph> result;
    FT_Face f = face(m_face);
    // Index 0 means the font has no such character; the result then stays null.
    FT_UInt index = FT_Get_Char_Index(f, codePoint);
    if (index != 0 && FT_Load_Glyph(f, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(f->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& bitmap = f->glyph->bitmap;
        result = std::make_unique<Glyph>();
        result->width = static_cast<int>(bitmap.width);
        result->height = static_cast<int>(bitmap.rows);
        result->coverage.resize(static_cast<size_t>(result->width) * result->height);
        for (int row = 0; row < result->height; ++row) {
            // Rows can be padded, so pitch may differ from width; copying row by row packs the
            // coverage tightly.
            const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(row) * bitmap.pitch;
            std::copy(source, source + result->width, result->coverage.begin() + ptrdiff_t(row) * result->width);
        }
        result->metrics.xOffset = static_cast<float>(f->glyph->bitmap_left);
        // bitmap_top counts up from the baseline, yOffset down from the ascender: ascender 20 and
        // top 15 give 5.
        result->metrics.yOffset = m_ascender - static_cast<float>(f->glyph->bitmap_top);
        result->metrics.width = static_cast<float>(result->width);
        result->metrics.height = static_cast<float>(result->height);
        result->metrics.xAdvance = static_cast<float>(f->glyph->advance.x) / 64.f;
    }
    const Glyph* raw = result.get();
    // Null results are kept too, so a missing character is looked up only once.
    m_glyphs.emplace(codePoint, std::move(result));
    return raw;
}

std::optional<GlyphMetrics> FontFreeType::glyphMetrics(char32_t codePoint) const
{
    const Glyph* g = glyph(codePoint);
    if (!g) return std::nullopt;
    return g->metrics;
}

float FontFreeType::kerning(char32_t first, char32_t second) const
{
    if (!m_hasKerning) return 0;
    FT_Face f = face(m_face);
    FT_Vector delta{};
    if (FT_Get_Kerning(f, FT_Get_Char_Index(f, first), FT_Get_Char_Index(f, second), FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    // Kerning comes in 64ths of a pixel: -96 gives -1.5.
    return static_cast<float>(delta.x) / 64.f;
}

}  // namespace ze
