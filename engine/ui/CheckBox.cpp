/*
 * Keeps a selected flag and draws a background with an optional cross over it. A click flips the
 * flag and reports it through the callback; draw() reads the flag and the widget's state afresh,
 * so no pictures are swapped on a change.
 */
#include "engine/ui/CheckBox.h"

namespace ze::ui {

CheckBox* CheckBox::create()
{
    return createAndInit<CheckBox>();
}

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type)
{
    CheckBox* box = create();
    box->loadTextures(background, "", cross, "", "", type);
    return box;
}

bool CheckBox::init()
{
    if (!Widget::init())
        return false;
    setTouchEnabled(true);
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type)
{
    m_background = loadPicture(background, type);
    m_backgroundSelected = loadPicture(backgroundSelected, type);
    m_cross = loadPicture(cross, type);
    m_backgroundDisabled = loadPicture(backgroundDisabled, type);
    m_crossDisabled = loadPicture(crossDisabled, type);
    // The background decides the size, the cross does so only without one, and with neither the
    // size stays as it was.
    if (m_background)
        setContentSize(m_background->getContentSize());
    else if (m_cross)
        setContentSize(m_cross->getContentSize());
}

void CheckBox::onClicked()
{
    // Flipped before the callback runs, so isSelected() already gives the new state there.
    m_selected = !m_selected;
    // Holds a reference while the callback runs, since the callback may release the box.
    RefPtr<CheckBox> keep(this);
    if (m_eventCallback)
        m_eventCallback(this, m_selected ? EventType::SELECTED : EventType::UNSELECTED);
}

void CheckBox::draw(Renderer* renderer, const AffineTransform& transform)
{
    const bool dimmed = !isEnabled() || !isBright();
    Sprite* back = m_background.get();
    // The disabled look comes first; without such a picture a highlighted box can still show its
    // pressed background.
    if (dimmed && m_backgroundDisabled)
        back = m_backgroundDisabled.get();
    else if (isHighlighted() && m_backgroundSelected)
        back = m_backgroundSelected.get();
    if (back)
        drawPart(back, renderer, transform, getContentSize());
    if (!m_selected)
        return;
    Sprite* cross = dimmed && m_crossDisabled ? m_crossDisabled.get() : m_cross.get();
    if (cross)
        drawPart(cross, renderer, transform, getContentSize());
}

}  // namespace ze::ui
