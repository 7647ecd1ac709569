/*
 * Shows part of one picture by trimming its quad, without a scissor rectangle. Loading gives the
 * widget the picture's size; the percentage and the direction are only stored, and draw() turns
 * them into geometry.
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace ze::ui {

LoadingBar* LoadingBar::create()
{
    return createAndInit<LoadingBar>();
}

LoadingBar* LoadingBar::create(const std::string& name, float percent, TextureResType type)
{
    LoadingBar* bar = create();
    bar->loadTexture(name, type);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init()
{
    return Widget::init();
}

bool LoadingBar::loadTexture(const std::string& name, TextureResType type)
{
    Sprite* bar = loadPicture(name, type);
    // On failure the previous picture and size stay in use.
    if (!bar)
        return false;
    m_bar = bar;
    setContentSize(bar->getContentSize());
    return true;
}

void LoadingBar::setPercent(float percent)
{
    m_percent = std::clamp(percent, 0.f, 100.f);
}

void LoadingBar::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!m_bar || !renderer || m_percent <= 0)
        return;
    // The shown part is a quad cut from the full bar: the same corners, with the far side
    // (and its texture coordinates) pulled in to the percentage.
    m_bar->setOpacity(getDisplayedOpacity());
    m_bar->setColor(getDisplayedColor());
    const Size& box = getContentSize();
    const Size& own = m_bar->getContentSize();
    if (own.width <= 0 || own.height <= 0)
        return;
    // The box may have been resized since loading, so the picture is stretched to it. The test
    // above keeps the divisors from being zero.
    AffineTransform stretch = AffineTransform::scale(box.width / own.width, box.height / own.height).concat(transform);
    Quad q = m_bar->makeQuad(stretch);
    float f = m_percent / 100;
    // Moves one corner towards the other. At 25 percent, a bar from x 0 to 200 ends at 50 and u
    // from 0 to 1 ends at 0.25, so the picture is cut and not squeezed.
    auto cut = [f](V2F_C4B_T2F& keep, V2F_C4B_T2F& moved) {
        moved.position = keep.position + (moved.position - keep.position) * f;
        moved.u = keep.u + (moved.u - keep.u) * f;
        moved.v = keep.v + (moved.v - keep.v) * f;
    };
    if (m_direction == Direction::LEFT) {
        cut(q.bl, q.br);
        cut(q.tl, q.tr);
    } else {
        cut(q.br, q.bl);
        cut(q.tr, q.tl);
    }
    RenderState state;
    state.texture = m_bar->getTexture();
    state.program = m_bar->getShaderProgram();
    state.blend = m_bar->getBlendFunc();
    renderer->addQuad(q, state);
}

}  // namespace ze::ui
