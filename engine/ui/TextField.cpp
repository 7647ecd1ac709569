#include "engine/ui/TextField.h"

#include "engine/text/Utf8.h"

namespace ze::ui {

TextField* TextField::create()
{
    return createAndInit<TextField>();
}

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize)
{
    TextField* field = create();
    field->setFontName(fontName);
    field->setFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

bool TextField::init()
{
    if (!Widget::init())
        return false;
    m_label = Label::createWithSystemFont("", "", 20);
    setTouchEnabled(true);
    refresh();
    return m_label != nullptr;
}

void TextField::refresh()
{
    bool empty = m_text.empty();
    m_label->setTextColor(empty ? m_placeholderColor : m_textColor);
    m_label->setString(empty ? m_placeholder : m_text);
    // A fixed box (from the layout) stays; an unsized field follows its text.
    if (getContentSize().width <= 0 || getContentSize().height <= 0)
        setContentSize(m_label->getContentSize());
}

void TextField::setString(const std::string& text)
{
    m_text.clear();
    insertTextLimited(text);
    refresh();
}

void TextField::setPlaceHolder(const std::string& placeholder)
{
    m_placeholder = placeholder;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color)
{
    m_placeholderColor = color;
    refresh();
}

void TextField::setTextColor(const Color4B& color)
{
    m_textColor = color;
    refresh();
}

void TextField::setFontSize(float size)
{
    m_label->setSystemFontSize(size);
    refresh();
}

void TextField::setFontName(const std::string& font)
{
    m_label->setTTFFont(font, m_label->getSystemFontSize());
    refresh();
}

void TextField::setMaxLength(int length)
{
    m_maxLength = std::max(length, 0);
    m_maxLengthEnabled = m_maxLength > 0;
    setString(m_text);
}

bool TextField::insertTextLimited(const std::string& text)
{
    std::u32string have = decodeUtf8(m_text);
    std::u32string add = decodeUtf8(text);
    size_t room = m_maxLengthEnabled && m_maxLength > 0
                      ? (have.size() >= size_t(m_maxLength) ? 0 : size_t(m_maxLength) - have.size())
                      : add.size();
    if (room == 0 || add.empty())
        return false;
    for (size_t i = 0; i < std::min(room, add.size()); ++i)
        m_text += encodeUtf8(add[i]);
    return true;
}

bool TextField::insertText(const std::string& text)
{
    if (!insertTextLimited(text))
        return false;
    refresh();
    report(EventType::INSERT_TEXT);
    return true;
}

void TextField::deleteBackward()
{
    std::u32string have = decodeUtf8(m_text);
    if (have.empty())
        return;
    have.pop_back();
    m_text.clear();
    for (char32_t c : have)
        m_text += encodeUtf8(c);
    refresh();
    report(EventType::DELETE_BACKWARD);
}

void TextField::attachWithIME()
{
    if (m_attached)
        return;
    m_attached = true;
    report(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME()
{
    if (!m_attached)
        return;
    m_attached = false;
    report(EventType::DETACH_WITH_IME);
}

void TextField::onClicked()
{
    attachWithIME();
}

void TextField::report(EventType type)
{
    if (m_eventCallback)
        m_eventCallback(this, type);
}

void TextField::draw(Renderer* renderer, const AffineTransform& transform)
{
    // Text keeps its own size inside the box: left-aligned, vertically centred.
    const Size& box = getContentSize();
    const Size& text = m_label->getContentSize();
    if (text.width <= 0 || text.height <= 0)
        return;
    m_label->setOpacity(getDisplayedOpacity());
    m_label->draw(renderer, AffineTransform::translation(0, (box.height - text.height) / 2).concat(transform));
}

}  // namespace ze::ui
