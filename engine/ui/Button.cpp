/*
 * Draws a button from up to three pictures and an optional title. Loading fills the picture slots,
 * and draw() asks getCurrentPicture() on each call which one fits the widget's state, so a state
 * change needs no reload. The title is a label made on first need; the button positions and draws
 * it itself, which is why a size change has to move it too.
 */
#include "engine/ui/Button.h"

namespace ze::ui {

Button* Button::create()
{
    return createAndInit<Button>();
}

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type)
{
    Button* button = create();
    button->loadTextures(normal, pressed, disabled, type);
    return button;
}

Button::Button() = default;

bool Button::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

bool Button::loadPart(RefPtr<Sprite>& slot, const std::string& name, TextureResType type)
{
    // The slot is overwritten even when loading fails, so a failed load drops the earlier picture.
    slot = loadPicture(name, type);
    return slot != nullptr;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type)
{
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

bool Button::loadTextureNormal(const std::string& name, TextureResType type)
{
    // Calls the base setContentSize directly and then centres the title once below, whether or not
    // the size changed. While m_adaptToPicture is true, a successful load replaces a size set by
    // hand.
    bool ok = loadPart(m_normal, name, type);
    if (ok && m_adaptToPicture)
        Widget::setContentSize(m_normal->getContentSize());
    if (m_title)
        m_title->setPosition(getContentSize().width / 2, getContentSize().height / 2);
    return ok;
}

bool Button::loadTexturePressed(const std::string& name, TextureResType type)
{
    return loadPart(m_pressed, name, type);
}

bool Button::loadTextureDisabled(const std::string& name, TextureResType type)
{
    return loadPart(m_disabled, name, type);
}

void Button::setContentSize(const Size& size)
{
    Widget::setContentSize(size);
    if (m_title)
        m_title->setPosition(size.width / 2, size.height / 2);
}

void Button::ensureTitle()
{
    if (m_title)
        return;
    m_title = Label::createWithSystemFont("", "", 24);
    m_title->setPosition(getContentSize().width / 2, getContentSize().height / 2);
}

void Button::setTitleText(const std::string& text)
{
    // Empty text does not create a title, but it does clear one that exists. The font and colour
    // setters create the label even before there is text.
    if (text.empty() && !m_title)
        return;
    ensureTitle();
    m_title->setString(text);
}

std::string Button::getTitleText() const
{
    return m_title ? m_title->getString() : std::string();
}

void Button::setTitleFontSize(float size)
{
    ensureTitle();
    m_title->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color)
{
    ensureTitle();
    m_title->setTextColor(Color4B(color, 255));
}

void Button::setTitleFontName(const std::string& font)
{
    ensureTitle();
    // A name containing ".fnt" selects a bitmap font. Other names are loaded as TTF at the label's
    // current system font size, so a size set earlier carries over.
    if (font.find(".fnt") != std::string::npos)
        m_title->setBMFontFilePath(font);
    else
        m_title->setTTFFont(font, m_title->getSystemFontSize());
}

std::optional<std::string> Button::getDisplayText() const
{
    if (!m_title || m_title->getString().empty())
        return std::nullopt;
    return m_title->getString();
}

Sprite* Button::getCurrentPicture() const
{
    // Disabled or not bright wins over highlighted. The result may be null when the normal picture
    // is absent too.
    if (!isEnabled() || !isBright())
        return m_disabled ? m_disabled.get() : m_normal.get();
    if (isHighlighted() && m_pressed)
        return m_pressed.get();
    return m_normal.get();
}

void Button::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (Sprite* picture = getCurrentPicture())
        drawPart(picture, renderer, transform, getContentSize());
    if (m_title && !m_title->getString().empty()) {
        // The title sits at the centre of the button, in the button's own space.
        const Vec2 anchor = m_title->getAnchorPointInPoints();
        const Vec2& at = m_title->getPosition();
        // The button passes its displayed opacity on at every draw, so that the title fades along
        // with it.
        m_title->setOpacity(getDisplayedOpacity());
        // Moves the label's origin so that its anchor falls on its position: position (50, 20)
        // with anchor (30, 12) draws from (20, 8), before the button's own transform applies.
        m_title->draw(renderer, AffineTransform::translation(at.x - anchor.x, at.y - anchor.y).concat(transform));
    }
}

}  // namespace ze::ui
