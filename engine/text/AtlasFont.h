#pragma once

#include <optional>

#include "engine/math/Rect.h"
#include "engine/text/LayoutFont.h"

namespace ze {

// A character map: a picture cut into equal cells, read left to right and top to bottom, that
// hold consecutive characters from startChar on ("0123456789" from '0', for instance).
class AtlasFont : public LayoutFont {
public:
    AtlasFont(int pictureWidth, int pictureHeight, int itemWidth, int itemHeight, char32_t startChar);

    // False when the cells do not fit the picture (no character at all).
    bool isValid() const { return m_columns > 0 && m_rows > 0; }
    int getCellCount() const { return m_columns * m_rows; }
    // The cell of a character in the picture (origin top-left), none outside the map.
    std::optional<Rect> cellFor(char32_t codePoint) const;

    std::optional<GlyphMetrics> glyphMetrics(char32_t codePoint) const override;
    float lineHeight() const override { return static_cast<float>(m_itemHeight); }

private:
    int m_itemWidth, m_itemHeight;
    char32_t m_startChar;
    int m_columns = 0, m_rows = 0;
};

}  // namespace ze
