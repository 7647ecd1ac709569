#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace ze {

// A picture inside a texture: rect is the region in texture pixels (origin top-left) with the
// frame's own, unrotated width and height; rotated means it is stored turned 90° clockwise (so
// it covers rect.size.height x rect.size.width texels). A trimmed frame sits offset (y up)
// from the centre of its original, untrimmed size.
class SpriteFrame : public Ref {
public:
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                          const Size& originalSize);
    // The frame of a picture file (through the texture cache); null when it cannot be loaded.
    static SpriteFrame* create(const std::string& fileName, const Rect& rect);

    Texture2D* getTexture() const { return m_texture.get(); }
    void setTexture(Texture2D* texture) { m_texture = texture; }
    const Rect& getRect() const { return m_rect; }
    void setRect(const Rect& rect) { m_rect = rect; }
    bool isRotated() const { return m_rotated; }
    void setRotated(bool rotated) { m_rotated = rotated; }
    const Vec2& getOffset() const { return m_offset; }
    void setOffset(const Vec2& offset) { m_offset = offset; }
    const Size& getOriginalSize() const { return m_originalSize; }
    void setOriginalSize(const Size& size) { m_originalSize = size; }

private:
    SpriteFrame() = default;

    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_rotated = false;
    Vec2 m_offset;
    Size m_originalSize;
};

}  // namespace ze
