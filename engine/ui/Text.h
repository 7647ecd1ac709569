#pragma once

#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A system-font (FreeType) text widget; its content size is the laid-out text, or the text
// area when one is set.
class Text : public Widget {
public:
    static Text* create();
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_label->getString(); }
    void setFontSize(float size);
    float getFontSize() const { return m_label->getSystemFontSize(); }
    void setFontName(const std::string& font);
    void setTextColor(const Color4B& color);
    void setTextHorizontalAlignment(TextHAlignment alignment);
    void setTextVerticalAlignment(TextVAlignment alignment);
    void setTextAreaSize(const Size& size);
    Label* getVirtualRenderer() const { return m_label.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "Text"; }
    std::optional<std::string> getDisplayText() const override { return getString(); }

public:
    Text() = default;  // prefer create()

private:
    void fitToLabel();

    RefPtr<Label> m_label;
};

}  // namespace ze::ui
