#pragma once

#include <optional>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/text/AtlasFont.h"
#include "engine/text/GlyphBatch.h"
#include "engine/text/MissingGlyphLog.h"

namespace ze {

class Texture2D;

// Text drawn from a character map picture with fixed-size cells (see AtlasFont), one quad per
// character in one batch. The content size is the laid-out text; the anchor is the bottom-left
// corner, as for the atlas labels of layouts.
class LabelAtlas : public Node {
public:
    // Null (with a log line) when the picture is missing or the cells do not fit it.
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }

    const GlyphBatch& getGlyphBatch() const { return m_batch; }
    const AtlasFont& getAtlasFont() const { return *m_font; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "LabelAtlas"; }
    std::optional<std::string> getDisplayText() const override { return m_text; }

protected:
    LabelAtlas() = default;
    bool initWithCharMap(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                         int startCharMap);
    void updateContent();

private:
    std::string m_text;
    std::string m_charMapFile;
    RefPtr<Texture2D> m_texture;
    std::optional<AtlasFont> m_font;
    GlyphBatch m_batch;
    MissingGlyphLog m_missing;
};

}  // namespace ze
