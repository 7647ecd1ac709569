/*
 * Keeps one Label throughout: init makes it with a system font and setFntFile points it at a
 * bitmap font. Both setters then copy the label's size to the widget, as either can change the
 * layout.
 */
#include "engine/ui/TextBMFont.h"

namespace ze::ui {

TextBMFont* TextBMFont::create()
{
    return createAndInit<TextBMFont>();
}

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile)
{
    TextBMFont* widget = create();
    widget->setFntFile(fntFile);
    widget->setString(text);
    return widget;
}

bool TextBMFont::init()
{
    if (!Widget::init())
        return false;
    m_label = Label::createWithSystemFont("", "", 20);
    return m_label != nullptr;
}

bool TextBMFont::setFntFile(const std::string& fntFile)
{
    bool ok = m_label->setBMFontFilePath(fntFile);
    // Taken even after a failed load, so the widget matches the label either way.
    setContentSize(m_label->getContentSize());
    return ok;
}

void TextBMFont::setString(const std::string& text)
{
    m_label->setString(text);
    setContentSize(m_label->getContentSize());
}

void TextBMFont::draw(Renderer* renderer, const AffineTransform& transform)
{
    drawPart(m_label.get(), renderer, transform, getContentSize());
}

}  // namespace ze::ui
