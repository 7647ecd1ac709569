/*
 * Keeps the fill in the node's own colour and opacity, so cascading from parents applies to it,
 * and draws it as one untextured quad. The init overloads end in the one that takes a size, and
 * draw() reads the displayed values when the node is visited.
 */
#include "engine/scene/LayerColor.h"

#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"

namespace ze {

LayerColor* LayerColor::create()
{
    return createAndInit<LayerColor>();
}

LayerColor* LayerColor::create(const Color4B& color)
{
    Size size = Director::getInstance()->getWinSize();
    return create(color, size.width, size.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height)
{
    // Built by hand because the init takes arguments; autorelease() passes the creating reference
    // to the pool, so a caller that keeps the layer must retain it.
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::init()
{
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& color)
{
    Size size = Director::getInstance()->getWinSize();
    return initWithColor(color, size.width, size.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height)
{
    if (!Layer::init())
        return false;
    // Must follow Layer::init(), which sets the design size.
    setContentSize(Size(width, height));
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    return true;
}

void LayerColor::draw(Renderer* renderer, const AffineTransform& transform)
{
    const Size& size = getContentSize();
    uint8_t opacity = getDisplayedOpacity();
    if (!renderer || opacity == 0 || size.width <= 0 || size.height <= 0)
        return;
    // The default blend expects premultiplied colour: a channel of 200 at opacity 128 becomes 200
    // * 128 / 255 = 100.
    Color4B color = premultipliedColor(getDisplayedColor(), opacity);
    Quad q;
    q.bl.position = transform.apply(Vec2(0, 0));
    q.br.position = transform.apply(Vec2(size.width, 0));
    q.tl.position = transform.apply(Vec2(0, size.height));
    q.tr.position = transform.apply(Vec2(size.width, size.height));
    q.bl.color = q.br.color = q.tl.color = q.tr.color = color;
    RenderState state;
    state.blend = m_blend;
    renderer->addQuad(q, state);
}

}  // namespace ze
