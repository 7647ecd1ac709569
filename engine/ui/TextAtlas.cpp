/*
 * Shows text through a LabelAtlas that setProperty builds anew on each call. While there is no
 * label, setString only stores the text and draw does nothing.
 */
#include "engine/ui/TextAtlas.h"

namespace ze::ui {

TextAtlas* TextAtlas::create()
{
    return createAndInit<TextAtlas>();
}

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap)
{
    TextAtlas* widget = create();
    widget->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return widget;
}

bool TextAtlas::init()
{
    if (!Widget::init())
        return false;
    setAnchorPoint(Vec2(0, 0));  // atlas labels sit on their bottom-left corner
    return true;
}

bool TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap)
{
    m_text = text;
    // Only the first byte of startCharMap counts. The cast keeps bytes from 0x80 up positive where
    // char is signed: 0xE9 gives 233, not -23.
    int start = startCharMap.empty() ? '0' : static_cast<unsigned char>(startCharMap[0]);
    m_label = LabelAtlas::create(text, charMapFile, itemWidth, itemHeight, start);
    // A failed load has already replaced the former label, so the size is reset too.
    setContentSize(m_label ? m_label->getContentSize() : Size());
    return m_label != nullptr;
}

void TextAtlas::setString(const std::string& text)
{
    m_text = text;
    if (m_label) {
        m_label->setString(text);
        setContentSize(m_label->getContentSize());
    }
}

void TextAtlas::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (m_label)
        drawPart(m_label.get(), renderer, transform, getContentSize());
}

}  // namespace ze::ui
