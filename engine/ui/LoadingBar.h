#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A bar picture shown from one side up to a percentage of its width.
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };  // the side the bar grows from

    static LoadingBar* create();
    static LoadingBar* create(const std::string& name, float percent = 0,
                              TextureResType type = TextureResType::LOCAL);
    bool init() override;

    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // Clamped to 0..100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction) { m_direction = direction; }
    Direction getDirection() const { return m_direction; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "LoadingBar"; }

    LoadingBar() = default;  // prefer create()

private:
    RefPtr<Sprite> m_bar;
    float m_percent = 0;
    Direction m_direction = Direction::LEFT;
};

}  // namespace ze::ui
