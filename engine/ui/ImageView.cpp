/*
 * Shows one picture drawn to the widget's content size. Loading and the adapt flag decide whether
 * that size follows the picture; without a picture nothing is drawn.
 */
#include "engine/ui/ImageView.h"

namespace ze::ui {

ImageView* ImageView::create()
{
    return createAndInit<ImageView>();
}

ImageView* ImageView::create(const std::string& name, TextureResType type)
{
    ImageView* view = create();
    view->loadTexture(name, type);
    return view;
}

bool ImageView::init()
{
    return Widget::init();
}

bool ImageView::loadTexture(const std::string& name, TextureResType type)
{
    Sprite* picture = loadPicture(name, type);
    if (!picture)
        return false;
    // Stored only after the null check, which is what keeps the old picture on failure.
    m_picture = picture;
    if (m_adaptToPicture)
        setContentSize(picture->getContentSize());
    return true;
}

void ImageView::setIgnoreContentAdaptWithSize(bool ignore)
{
    m_adaptToPicture = ignore;
    // Turning adaptation on takes the picture's size at once; turning it off leaves the current
    // size.
    if (ignore && m_picture)
        setContentSize(m_picture->getContentSize());
}

void ImageView::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (m_picture)
        drawPart(m_picture.get(), renderer, transform, getContentSize());
}

}  // namespace ze::ui
