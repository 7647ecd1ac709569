/*
 * Draws part of a sprite as triangles whose shape follows a percentage. Setters that affect the
 * shape store a value and call rebuildShape, which fills m_points and m_indices in a unit square,
 * with rectangles for a bar or a fan for a sweep. At draw time lerpQuad maps those points onto the
 * sprite's current quad, so geometry is computed on change while the sprite's quad, texture,
 * colour and blend are read afresh.
 */
#include "engine/scene/ProgressTimer.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace ze {

namespace {

constexpr float kTwoPi = 6.28318530718f;

float clamp01(float v)
{
    return std::clamp(v, 0.f, 1.f);
}

// The clockwise angle from straight up of the direction (dx, dy), in [0, 2π).
float clockwiseAngle(float dx, float dy)
{
    float a = std::atan2(dx, dy);
    return a < 0 ? a + kTwoPi : a;
}

// Bilinear blend of the corners: p (0, 0) gives bl and (1, 1) gives tr. Texture coordinates travel
// with the positions, so rotated and flipped sprites need no special case. The colour is simply
// bl's; draw overwrites it.
V2F_C4B_T2F lerpQuad(const Quad& q, const Vec2& p)
{
    auto mix = [](const V2F_C4B_T2F& a, const V2F_C4B_T2F& b, float t) {
        V2F_C4B_T2F v = a;
        v.position = a.position + (b.position - a.position) * t;
        v.u = a.u + (b.u - a.u) * t;
        v.v = a.v + (b.v - a.v) * t;
        return v;
    };
    return mix(mix(q.bl, q.br, p.x), mix(q.tl, q.tr, p.x), p.y);
}

}  // namespace

ProgressTimer::ProgressTimer()
{
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

ProgressTimer* ProgressTimer::create(Sprite* sprite)
{
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite)
{
    if (!sprite) {
        ze::log("ProgressTimer: no sprite");
        return false;
    }
    setSprite(sprite);
    return true;
}

// The content size is copied here and does not follow later changes to the sprite. Null gives a
// zero size, and draw then skips.
void ProgressTimer::setSprite(Sprite* sprite)
{
    m_sprite = sprite;
    setContentSize(sprite ? sprite->getContentSize() : Size());
    rebuildShape();
}

void ProgressTimer::setType(Type type)
{
    m_type = type;
    rebuildShape();
}

void ProgressTimer::setPercentage(float percentage)
{
    // std::clamp would pass NaN on into the geometry. Infinity also becomes 0, not 100.
    m_percentage = std::isfinite(percentage) ? std::clamp(percentage, 0.f, 100.f) : 0.f;
    rebuildShape();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint)
{
    m_midpoint = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
    rebuildShape();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate)
{
    m_barChangeRate = Vec2(clamp01(rate.x), clamp01(rate.y));
    rebuildShape();
}

void ProgressTimer::setReverseDirection(bool reverse)
{
    m_reverse = reverse;
    rebuildShape();
}

void ProgressTimer::rebuildShape()
{
    // addRect appends and buildRadial returns early at 0, so the old shape must go first.
    m_points.clear();
    m_indices.clear();
    if (m_type == Type::Bar)
        buildBar();
    else
        buildRadial();
}

void ProgressTimer::addRect(float x0, float y0, float x1, float y1)
{
    if (x1 - x0 <= 0 || y1 - y0 <= 0)
        return;
    auto base = static_cast<uint16_t>(m_points.size());
    m_points.insert(m_points.end(), {Vec2(x0, y0), Vec2(x1, y0), Vec2(x0, y1), Vec2(x1, y1)});
    for (uint16_t i : {0, 1, 2, 2, 1, 3})
        m_indices.push_back(static_cast<uint16_t>(base + i));
}

void ProgressTimer::buildBar()
{
    float p = m_percentage / 100.f;
    // Per axis the visible extent is 1 where the rate is 0 and p where it is 1.
    Vec2 size(1 - m_barChangeRate.x + m_barChangeRate.x * p, 1 - m_barChangeRate.y + m_barChangeRate.y * p);
    // The midpoint divides the hidden part between the two sides. With rate (1, 0), midpoint (0,
    // 0.5) and 25 percent, size is (0.25, 1), min (0, 0) and max (0.25, 1); reversed, the strip
    // from x 0.25 to 1 remains.
    Vec2 min(m_midpoint.x * (1 - size.x), m_midpoint.y * (1 - size.y));
    Vec2 max = min + Vec2(size.x, size.y);
    if (!m_reverse) {
        addRect(min.x, min.y, max.x, max.y);
        return;
    }
    // The unit square without [min, max]: full-height side strips, then the middle's top and bottom.
    addRect(0, 0, min.x, 1);
    addRect(max.x, 0, 1, 1);
    addRect(min.x, 0, max.x, min.y);
    addRect(min.x, max.y, max.x, 1);
}

void ProgressTimer::buildRadial()
{
    float p = m_percentage / 100.f;
    if (p <= 0)
        return;
    // Built clockwise; the reversed sweep is the mirror image about the vertical through m.
    Vec2 m = m_reverse ? Vec2(1 - m_midpoint.x, m_midpoint.y) : m_midpoint;
    float sweep = p * kTwoPi;
    std::vector<Vec2> fan{m, Vec2(m.x, 1)};
    const Vec2 corners[] = {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)};  // clockwise from the top
    // For a centred midpoint the corners lie at 45, 135, 225 and 315 degrees, so 40 percent, a
    // sweep of 144 degrees, takes the first two.
    for (const Vec2& c : corners) {
        float a = clockwiseAngle(c.x - m.x, c.y - m.y);
        if (a < sweep)
            fan.push_back(c);
    }
    if (p >= 1) {
        fan.push_back(Vec2(m.x, 1));
    } else {
        // Where the ray at the sweep angle leaves the unit square.
        Vec2 d(std::sin(sweep), std::cos(sweep));
        // d has unit length, so at least one test below replaces this start value, and the
        // smallest t is the first edge hit. At 25 percent from the centre, d is about (1, 0), t is
        // 0.5 and the end point (1, 0.5).
        float t = 1e9f;
        if (d.x > 1e-6f) t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -1e-6f) t = std::min(t, -m.x / d.x);
        if (d.y > 1e-6f) t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -1e-6f) t = std::min(t, -m.y / d.y);
        fan.push_back(Vec2(clamp01(m.x + d.x * t), clamp01(m.y + d.y * t)));
    }
    if (m_reverse)
        for (Vec2& v : fan)
            v.x = 1 - v.x;
    m_points = fan;
    for (size_t i = 1; i + 1 < fan.size(); ++i)
        m_indices.insert(m_indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
}

void ProgressTimer::draw(Renderer* renderer, const AffineTransform& transform)
{
    if (!renderer || !m_sprite || m_indices.empty())
        return;
    const Quad& local = m_sprite->getLocalQuad();
    const Color3B& tint = getDisplayedColor();
    const Color3B& own = m_sprite->getColor();
    // The sprite is not a child, so the timer's tint does not cascade to it and is multiplied in
    // here: 200 and 128 give 25600 / 255 = 100.
    Color3B color(uint8_t(tint.r * own.r / 255), uint8_t(tint.g * own.g / 255), uint8_t(tint.b * own.b / 255));
    Color4B vertexColor = premultipliedColor(color, uint8_t(getDisplayedOpacity() * m_sprite->getOpacity() / 255));
    std::vector<V2F_C4B_T2F> vertices;
    vertices.reserve(m_points.size());
    for (const Vec2& p : m_points) {
        V2F_C4B_T2F v = lerpQuad(local, p);
        v.position = transform.apply(v.position);
        v.color = vertexColor;
        vertices.push_back(v);
    }
    RenderState state;
    state.texture = m_sprite->getTexture();
    state.program = m_sprite->getShaderProgram();
    state.blend = m_sprite->getBlendFunc();
    state.uniforms = m_sprite->getUniformValues().empty() ? nullptr : &m_sprite->getUniformValues();
    renderer->addTriangles(vertices.data(), vertices.size(), m_indices.data(), m_indices.size(), state);
}

}  // namespace ze
