#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace ze {

// Shows part of a sprite as a progress meter, percentage 0..100.
// Bar: a rectangle that grows from the midpoint (normalised in the sprite, (0, 0) = bottom-left)
// along the axes whose bar change rate is 1 (rate (1, 0): horizontal only); reversed, the part
// outside that rectangle is shown instead. Radial: a sweep about the midpoint starting at
// twelve o'clock, clockwise (counter-clockwise reversed).
// The sprite is drawn by the timer, not as a child; the timer's colour and opacity tint it.
class ProgressTimer : public Node {
public:
    enum class Type { Radial, Bar };

    static ProgressTimer* create(Sprite* sprite);
    bool initWithSprite(Sprite* sprite);

    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return m_sprite.get(); }
    void setType(Type type);
    Type getType() const { return m_type; }
    // Clamped to 0..100.
    void setPercentage(float percentage);
    float getPercentage() const { return m_percentage; }
    void setMidpoint(const Vec2& midpoint);  // clamped to 0..1
    const Vec2& getMidpoint() const { return m_midpoint; }
    void setBarChangeRate(const Vec2& rate);  // clamped to 0..1
    const Vec2& getBarChangeRate() const { return m_barChangeRate; }
    void setReverseDirection(bool reverse);
    bool isReverseDirection() const { return m_reverse; }

    // The visible shape in the sprite's normalised space (x, y in 0..1) as triangles.
    const std::vector<Vec2>& getShapePoints() const { return m_points; }
    const std::vector<uint16_t>& getShapeIndices() const { return m_indices; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "ProgressTimer"; }

private:
    ProgressTimer();
    void rebuildShape();
    void addRect(float x0, float y0, float x1, float y1);
    void buildBar();
    void buildRadial();

    RefPtr<Sprite> m_sprite;
    Type m_type = Type::Radial;
    float m_percentage = 0;
    Vec2 m_midpoint{0.5f, 0.5f};
    Vec2 m_barChangeRate{1, 1};
    bool m_reverse = false;
    std::vector<Vec2> m_points;
    std::vector<uint16_t> m_indices;
};

}  // namespace ze
