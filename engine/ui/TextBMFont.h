#pragma once

#include <string>

#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A bitmap-font text widget. Until a font loads, the text is kept (and shown in the default
// system font), so a missing font shows up as wrong glyphs rather than as a crash or nothing.
class TextBMFont : public Widget {
public:
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    // False (with a log line naming the file) when the font cannot be loaded.
    bool setFntFile(const std::string& fntFile);
    void setString(const std::string& text);
    const std::string& getString() const { return m_label->getString(); }
    Label* getVirtualRenderer() const { return m_label.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "TextBMFont"; }
    std::optional<std::string> getDisplayText() const override { return getString(); }

public:
    TextBMFont() = default;  // prefer create()

private:
    RefPtr<Label> m_label;
};

}  // namespace ze::ui
