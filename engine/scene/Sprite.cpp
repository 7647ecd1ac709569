/*
 * Turns a picture file, texture or sprite frame into one textured quad. The loading paths settle
 * on a texture and a pixel rectangle, setTextureRect stores the region and sets the content size,
 * and updateQuad derives m_quad from them in node space. Drawing copies that quad, transforms and
 * tints the copy, and passes it to the renderer with the sprite's render state. Code that changes
 * the region, trim offset, texture or flips must therefore end in updateQuad, or the old picture
 * stays.
 */
#include "engine/scene/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"

namespace ze {

namespace {

// Takes over a newly allocated sprite: a failed init deletes it and yields null, a successful one
// goes to the release pool. The callers run new themselves because the constructor is protected
// and this is a free function.
template <typename Init>
Sprite* createSprite(Sprite* sprite, Init init)
{
    if (!init(*sprite)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite::Sprite()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create()
{
    return createSprite(new Sprite(), [](Sprite& s) { return s.init(); });
}

Sprite* Sprite::create(const std::string& fileName)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithFile(fileName); });
}

Sprite* Sprite::create(const std::string& fileName, const Rect& rect)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithFile(fileName, rect); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithTexture(texture, rect, rotated); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName)
{
    return createSprite(new Sprite(), [&](Sprite& s) { return s.initWithSpriteFrameName(frameName); });
}

bool Sprite::init()
{
    m_texture = nullptr;
    m_rect = Rect();
    m_untrimmedSize = Size();
    setContentSize(Size());
    updateQuad();
    return true;
}

bool Sprite::initWithFileOrFrame(const std::string& fileName, const Rect* rect)
{
    if (fileName.empty()) {
        ze::log("Sprite: empty picture name");
        return false;
    }
    // A loaded sheet that packs the picture under its file name draws it from the shared texture.
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(fileName); frame && !rect)
        return initWithSpriteFrame(frame);
    // A caller's rect always applies to the file's own texture, even when a frame has the same
    // name.
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileName);
    if (!texture)
        return false;
    return initWithTexture(texture, rect ? *rect : Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithFile(const std::string& fileName)
{
    return initWithFileOrFrame(fileName, nullptr);
}

bool Sprite::initWithFile(const std::string& fileName, const Rect& rect)
{
    return initWithFileOrFrame(fileName, &rect);
}

bool Sprite::initWithTexture(Texture2D* texture)
{
    if (!texture) {
        ze::log("Sprite: no texture");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated)
{
    if (!texture) {
        ze::log("Sprite: no texture");
        return false;
    }
    m_texture = texture;
    m_frame = nullptr;
    setTextureRect(rect, rotated, rect.size);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame)
{
    if (!frame || !frame->getTexture()) {
        ze::log("Sprite: no sprite frame");
        return false;
    }
    if (!initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated()))
        return false;
    // initWithTexture comes first so that subclass hooks run, but it treats the region as
    // untrimmed. This call then adds the frame's original size and offset.
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName)
{
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return frame && initWithSpriteFrame(frame);
}

void Sprite::setSpriteFrame(SpriteFrame* frame)
{
    if (!frame)
        return;
    m_texture = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    // setTextureRect has just cleared the offset and the frame, so both are set after it. The quad
    // is built again because the offset moves its corners.
    m_frameOffset = frame->getOffset();
    m_frame = frame;
    updateQuad();
}

void Sprite::setSpriteFrame(const std::string& frameName)
{
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName))
        setSpriteFrame(frame);
}

SpriteFrame* Sprite::getSpriteFrame() const
{
    // Built on first request and kept until the region or texture changes; without a texture the
    // result is null.
    if (!m_frame && m_texture)
        m_frame = SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated, m_frameOffset, m_untrimmedSize);
    return m_frame.get();
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const
{
    // Compares contents, not pointers, so a separately made frame with the same region matches.
    // The original size is not compared.
    return frame && frame->getTexture() == m_texture.get() && frame->getRect() == m_rect &&
           frame->isRotated() == m_rectRotated && frame->getOffset() == m_frameOffset;
}

void Sprite::setTexture(Texture2D* texture)
{
    if (texture == m_texture.get())
        return;
    // The cached frame refers to the old texture and must go. Even with an unchanged rectangle the
    // quad needs rebuilding, since its texture coordinates are fractions of the texture size:
    // pixel 64 is 0.5 in a width of 128 but 0.25 in 256.
    m_texture = texture;
    m_frame = nullptr;
    if (texture && m_rect.size == Size())
        setTextureRect(Rect(Vec2(), texture->getContentSize()));
    else
        updateQuad();
}

bool Sprite::setTexture(const std::string& fileName)
{
    if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(fileName)) {
        setSpriteFrame(frame);
        return true;
    }
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(fileName);
    if (!texture)
        return false;
    // Unlike the pointer overload, this drops the previous rectangle and shows the whole picture.
    // A failed load has already returned, leaving the sprite as it was.
    m_texture = texture;
    setTextureRect(Rect(Vec2(), texture->getContentSize()));
    return true;
}

void Sprite::setTextureRect(const Rect& rect)
{
    setTextureRect(rect, false, rect.size);
}

void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize)
{
    m_rect = rect;
    m_rectRotated = rotated;
    m_untrimmedSize = untrimmedSize;
    m_frameOffset = Vec2();
    m_frame = nullptr;
    // Must precede updateQuad, which centres the region in the content size.
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setFlippedX(bool flipped)
{
    if (m_flippedX != flipped) {
        m_flippedX = flipped;
        updateQuad();
    }
}

void Sprite::setFlippedY(bool flipped)
{
    if (m_flippedY != flipped) {
        m_flippedY = flipped;
        updateQuad();
    }
}

void Sprite::updateQuad()
{
    const Size& content = getContentSize();
    float w = m_rect.size.width, h = m_rect.size.height;
    // The trimmed region is centred in the content box, then shifted by the offset. Content 100 x
    // 60, region 80 x 40 and offset (5, 0) give x from 15 to 95 and y from 10 to 50.
    float x0 = (content.width - w) * 0.5f + m_frameOffset.x;
    float y0 = (content.height - h) * 0.5f + m_frameOffset.y;
    float x1 = x0 + w, y1 = y0 + h;

    float left = 0, right = 0, top = 0, bottom = 0;
    if (m_texture) {
        float tw = float(m_texture->getPixelsWide()), th = float(m_texture->getPixelsHigh());
        // m_rect holds the upright size, so a rotated 80 x 40 picture covers 40 x 80 texture
        // pixels.
        float regionW = m_rectRotated ? h : w, regionH = m_rectRotated ? w : h;
        left = m_rect.getMinX() / tw;
        right = (m_rect.getMinX() + regionW) / tw;
        top = m_rect.getMinY() / th;
        bottom = (m_rect.getMinY() + regionH) / th;
    }
    Quad& q = m_quad;
    q.bl.position = Vec2(x0, y0);
    q.br.position = Vec2(x1, y0);
    q.tl.position = Vec2(x0, y1);
    q.tr.position = Vec2(x1, y1);
    if (m_rectRotated) {
        // Stored turned 90° clockwise: the picture's left edge runs along the region's top.
        q.bl.u = left, q.bl.v = top;
        q.tl.u = right, q.tl.v = top;
        q.tr.u = right, q.tr.v = bottom;
        q.br.u = left, q.br.v = bottom;
    } else {
        q.bl.u = left, q.bl.v = bottom;
        q.br.u = right, q.br.v = bottom;
        q.tl.u = left, q.tl.v = top;
        q.tr.u = right, q.tr.v = top;
    }
    // Mirrors about the content box, so a trim offset changes sides: x from 15 to 95 in a width of
    // 100 becomes 5 to 85. Swapping whole vertices keeps bl at the lower left with its texture
    // coordinates mirrored; ProgressTimer relies on those corner names when it fills from one
    // side.
    if (m_flippedX) {
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
            v->position.x = content.width - v->position.x;
        std::swap(q.bl, q.br);
        std::swap(q.tl, q.tr);
    }
    if (m_flippedY) {
        for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr})
            v->position.y = content.height - v->position.y;
        std::swap(q.bl, q.tl);
        std::swap(q.br, q.tr);
    }
}

Quad Sprite::makeQuad(const AffineTransform& transform) const
{
    // Works on a copy, so m_quad stays in node space and transforms do not accumulate from frame
    // to frame.
    Quad q = m_quad;
    Color4B color = premultipliedColor(getDisplayedColor(), getDisplayedOpacity());
    for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
        v->position = transform.apply(v->position);
        v->color = color;
    }
    return q;
}

void Sprite::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || m_rect.size.width <= 0 || m_rect.size.height <= 0)
        return;
    RenderState state;
    state.texture = m_texture.get();
    state.program = m_program.get();
    state.blend = m_blend;
    state.uniforms = m_uniforms.empty() ? nullptr : &m_uniforms;
    renderer->addQuad(makeQuad(transform), state);
}

void Sprite::updateDisplayedOpacity(uint8_t parentOpacity)
{
    // The base class goes first so that updateColor overrides read the new displayed value.
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void Sprite::updateDisplayedColor(const Color3B& parentColor)
{
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

}  // namespace ze
