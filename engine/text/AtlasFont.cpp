/*
 * Finds a character's cell from its distance to the start character and gives every mapped
 * character a full cell as its metrics.
 */
#include "engine/text/AtlasFont.h"

namespace ze {

AtlasFont::AtlasFont(int pictureWidth, int pictureHeight, int itemWidth, int itemHeight, char32_t startChar)
    : m_itemWidth(itemWidth), m_itemHeight(itemHeight), m_startChar(startChar)
{
    // Otherwise the counts stay 0, so cellFor() returns before it divides by m_columns.
    if (itemWidth > 0 && itemHeight > 0 && pictureWidth > 0 && pictureHeight > 0) {
        m_columns = pictureWidth / itemWidth;
        m_rows = pictureHeight / itemHeight;
    }
}

std::optional<Rect> AtlasFont::cellFor(char32_t codePoint) const
{
    if (!isValid() || codePoint < m_startChar || codePoint - m_startChar >= char32_t(getCellCount()))
        return std::nullopt;
    const int index = static_cast<int>(codePoint - m_startChar);
    // With 4 columns of 10 by 12 pixel cells, index 6 is column 2 of row 1, at (20, 12).
    return Rect(static_cast<float>(index % m_columns * m_itemWidth), static_cast<float>(index / m_columns * m_itemHeight),
                static_cast<float>(m_itemWidth), static_cast<float>(m_itemHeight));
}

std::optional<GlyphMetrics> AtlasFont::glyphMetrics(char32_t codePoint) const
{
    if (!cellFor(codePoint)) return std::nullopt;
    const float width = static_cast<float>(m_itemWidth), height = static_cast<float>(m_itemHeight);
    return GlyphMetrics{0, 0, width, height, width};
}

}  // namespace ze
