/*
 * Builds autoreleased descriptions of a region of a texture. Each factory ends in the
 * five-argument createWithTexture, whose null check also covers a picture that create could not
 * load.
 */
#include "engine/scene/SpriteFrame.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace ze {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect)
{
    // Without trimming data the frame is upright, centred, and its original size is the rect's
    // own.
    return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& originalSize)
{
    if (!texture)
        return nullptr;
    auto* frame = new SpriteFrame();
    frame->m_texture = texture;
    frame->m_rect = rect;
    frame->m_rotated = rotated;
    frame->m_offset = offset;
    frame->m_originalSize = originalSize;
    frame->autorelease();
    return frame;
}

SpriteFrame* SpriteFrame::create(const std::string& fileName, const Rect& rect)
{
    return createWithTexture(Director::getInstance()->getTextureCache()->addImage(fileName), rect);
}

}  // namespace ze
