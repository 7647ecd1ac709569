#pragma once

#include <string>

#include "engine/text/LabelAtlas.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// Digits (or any run of characters) from a character-map picture with fixed-size cells.
// The text is kept even while the map is missing, so callers can still read it back.
class TextAtlas : public Widget {
public:
    static TextAtlas* create();
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;

    // False (with a log line) when the picture is missing or the cells do not fit it.
    bool setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    LabelAtlas* getVirtualRenderer() const { return m_label.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "TextAtlas"; }
    std::optional<std::string> getDisplayText() const override { return m_text; }

public:
    TextAtlas() = default;  // prefer create()

private:
    std::string m_text;
    RefPtr<LabelAtlas> m_label;
};

}  // namespace ze::ui
