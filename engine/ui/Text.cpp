/*
 * Wraps a Label in a widget. Each setter that can change the layout passes its value to the label
 * and then copies the label's new size into the widget's content size, which draw hands to
 * drawPart with the label. The setters use the label unchecked, so init must have succeeded first.
 */
#include "engine/ui/Text.h"

namespace ze::ui {

Text* Text::create()
{
    return createAndInit<Text>();
}

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize)
{
    Text* widget = create();
    widget->setFontName(fontName);
    widget->setFontSize(fontSize);
    widget->setString(text);
    return widget;
}

bool Text::init()
{
    if (!Widget::init())
        return false;
    m_label = Label::createWithSystemFont("", "", 20);
    return m_label != nullptr;
}

void Text::fitToLabel()
{
    setContentSize(m_label->getContentSize());
}

void Text::setString(const std::string& text)
{
    m_label->setString(text);
    fitToLabel();
}

void Text::setFontSize(float size)
{
    m_label->setSystemFontSize(size);
    fitToLabel();
}

void Text::setFontName(const std::string& font)
{
    // setTTFFont takes both name and size, so the current size is passed back to keep it.
    m_label->setTTFFont(font, m_label->getSystemFontSize());
    fitToLabel();
}

void Text::setTextColor(const Color4B& color)
{
    // Colour does not affect the layout, so no refit is needed.
    m_label->setTextColor(color);
}

void Text::setTextHorizontalAlignment(TextHAlignment alignment)
{
    m_label->setHorizontalAlignment(alignment);
    fitToLabel();
}

void Text::setTextVerticalAlignment(TextVAlignment alignment)
{
    m_label->setVerticalAlignment(alignment);
    fitToLabel();
}

void Text::setTextAreaSize(const Size& size)
{
    m_label->setDimensions(size.width, size.height);
    fitToLabel();
}

void Text::draw(Renderer* renderer, const AffineTransform& transform)
{
    drawPart(m_label.get(), renderer, transform, getContentSize());
}

}  // namespace ze::ui
