/*
 * Implements a one-line text input. A click attaches the field to the TextInputDispatcher, and the
 * text callbacks then insert, delete or end the edit. Edits change m_text, and refresh brings the
 * label in line with it, showing the placeholder while it is empty. Text from code and from the
 * keyboard alike goes through insertTextLimited, which filters it and applies the length limit.
 */
#include "engine/ui/TextField.h"

#include <limits>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/events/Touch.h"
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
    if (!m_label)
        return false;
    m_outsideListener = EventListenerTouchOneByOne::create();
    // The lambda holds a bare this, so the listener must not stay registered beyond the field's
    // life. It is added in attachWithIME and removed in onTextInputDetached.
    m_outsideListener->onTouchBegan = [this](Touch* touch, Event*) { return detachOnTouchOutside(touch); };
    setTouchEnabled(true);
    refresh();
    return true;
}

TextField::~TextField()
{
    // A field going away mid-edit lets the input go without calling back into its owner.
    m_eventCallback = nullptr;
    detachWithIME();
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
    // A copy: text may be m_text itself (setMaxLength re-applies the limit that way).
    std::string incoming = text;
    m_text.clear();
    insertTextLimited(incoming);
    // Runs whatever the insert returned, since an empty or fully filtered text must still clear
    // the label. No event is reported for text set from code.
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
    // Inserting the current text again cuts it to the new limit: with 4, "abcdef" becomes "abcd".
    // Zero or less turns the limit off.
    setString(m_text);
}

bool TextField::insertTextLimited(const std::string& text)
{
    std::u32string have = decodeUtf8(m_text);
    std::u32string add = decodeUtf8(text);
    // One line: no line breaks, tabs or other control characters.
    std::erase_if(add, [](char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); });
    // Room is counted in code points, not bytes: with a limit of 5 and 3 present, adding "abc"
    // appends only "ab". Testing for a full field first keeps the unsigned subtraction from
    // wrapping.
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
    // Working on decoded text removes a whole code point, where dropping one byte could split a
    // multi-byte sequence.
    have.pop_back();
    m_text.clear();
    for (char32_t c : have)
        m_text += encodeUtf8(c);
    refresh();
    report(EventType::DELETE_BACKWARD);
}

void TextField::attachWithIME()
{
    // Keeps a second click during an edit from adding the listener again.
    if (m_attached)
        return;
    TextInputDispatcher::getInstance()->attach(this);
    m_attached = true;
    getEventDispatcher()->addEventListenerWithFixedPriority(m_outsideListener.get(), std::numeric_limits<int>::min());
    report(EventType::ATTACH_WITH_IME);
}

void TextField::detachWithIME()
{
    // m_attached is left set here; onTextInputDetached clears it, so the clean-up and the event
    // stay in one place.
    if (m_attached)
        TextInputDispatcher::getInstance()->detach(this);
}

void TextField::onTextInputDetached()
{
    // Cleared before the report, so a callback that calls detachWithIME finds nothing left to do.
    m_attached = false;
    if (m_outsideListener->isRegistered())
        getEventDispatcher()->removeEventListener(m_outsideListener.get());
    report(EventType::DETACH_WITH_IME);
}

void TextField::onTextInserted(const std::string& utf8)
{
    insertText(utf8);
}

void TextField::onTextBackspace()
{
    deleteBackward();
}

void TextField::onTextReturn()
{
    detachWithIME();
}

bool TextField::detachOnTouchOutside(Touch* touch)
{
    // A field hidden during the edit counts as touched outside, wherever the touch lands.
    if (!isVisibleInTree() || !hitTest(touch->getLocation()))
        detachWithIME();
    return false;  // never claims: the touch goes on to what it landed on
}

void TextField::setEnabled(bool enabled)
{
    Widget::setEnabled(enabled);
    if (!enabled)
        detachWithIME();
}

void TextField::onExit()
{
    detachWithIME();
    Widget::onExit();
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
    // A 24-high text in a 40-high box is shifted by 8. Taller text gives a negative shift and
    // sticks out equally at both ends.
    m_label->draw(renderer, AffineTransform::translation(0, (box.height - text.height) / 2).concat(transform));
}

}  // namespace ze::ui
