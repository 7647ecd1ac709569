/*
 * Draws a panel's background and, when asked, clips what it holds. visit() decides whether a
 * scissor rectangle wraps the whole of Widget::visit(), while draw() adds the solid colour quad
 * first and the picture after it, so the picture lies over the colour.
 */
#include "engine/ui/Layout.h"

#include "engine/render/Renderer.h"
#include "engine/render/Vertex.h"

namespace ze::ui {

Layout* Layout::create()
{
    return createAndInit<Layout>();
}

Layout::Layout()
{
    setAnchorPoint(Vec2(0, 0));
}

bool Layout::init()
{
    return Widget::init();
}

bool Layout::setBackGroundImage(const std::string& name, TextureResType type)
{
    m_backGroundImage = loadPicture(name, type);
    return m_backGroundImage != nullptr;
}

void Layout::visit(Renderer* renderer, const AffineTransform& parentTransform)
{
    // With clipping off, a hidden panel or a null renderer takes the plain path, so the push and
    // the pop below stay paired.
    if (!m_clipping || !isVisible() || !renderer) {
        Widget::visit(renderer, parentTransform);
        return;
    }
    const Size& size = getContentSize();
    AffineTransform world = getNodeToParentTransform().concat(parentTransform);
    renderer->pushScissor(world.applyToRect(Rect(0, 0, size.width, size.height)));
    Widget::visit(renderer, parentTransform);
    renderer->popScissor();
}

void Layout::draw(Renderer* renderer, const AffineTransform& transform)
{
    const Size& size = getContentSize();
    if (!renderer || size.width <= 0 || size.height <= 0)
        return;
    if (m_colorType == BackGroundColorType::SOLID) {
        // The background's opacity is multiplied by the displayed one: 128 with 128 gives 128 *
        // 128 / 255 = 64. At 0 no quad is added.
        auto opacity = uint8_t(m_backGroundOpacity * getDisplayedOpacity() / 255);
        if (opacity > 0) {
            Color3B tint = m_backGroundColor;
            const Color3B& shown = getDisplayedColor();
            // Each channel is scaled by the displayed colour, so a parent's tint reaches the
            // background too.
            tint = Color3B(uint8_t(tint.r * shown.r / 255), uint8_t(tint.g * shown.g / 255), uint8_t(tint.b * shown.b / 255));
            Quad q;
            q.bl.position = transform.apply(Vec2(0, 0));
            q.br.position = transform.apply(Vec2(size.width, 0));
            q.tl.position = transform.apply(Vec2(0, size.height));
            q.tr.position = transform.apply(Vec2(size.width, size.height));
            q.bl.color = q.br.color = q.tl.color = q.tr.color = premultipliedColor(tint, opacity);
            renderer->addQuad(q, RenderState());
        }
    }
    if (m_backGroundImage)
        drawPart(m_backGroundImage.get(), renderer, transform, size);
}

}  // namespace ze::ui
