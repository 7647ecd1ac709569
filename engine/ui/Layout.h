#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A panel: a rectangle that holds other widgets, with an optional solid background colour (its
// own opacity, independent of the node's) or a background picture stretched over it, optional
// clipping of its children (and of their touches) to its rectangle, and, when touch is enabled,
// a touch area that can swallow what lies below it. Anchor bottom-left, touch off by default.
class Layout : public Widget {
public:
    enum class BackGroundColorType { NONE, SOLID };

    static Layout* create();
    bool init() override;

    void setBackGroundColorType(BackGroundColorType type) { m_colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return m_colorType; }
    void setBackGroundColor(const Color3B& color) { m_backGroundColor = color; }
    const Color3B& getBackGroundColor() const { return m_backGroundColor; }
    void setBackGroundColorOpacity(uint8_t opacity) { m_backGroundOpacity = opacity; }
    uint8_t getBackGroundColorOpacity() const { return m_backGroundOpacity; }

    // False (with a log line) when the picture cannot be found; the background is then removed.
    bool setBackGroundImage(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void removeBackGroundImage() { m_backGroundImage = nullptr; }
    Sprite* getBackGroundImage() const { return m_backGroundImage.get(); }

    void setClippingEnabled(bool enabled) { m_clipping = enabled; }
    bool isClippingEnabled() const override { return m_clipping; }

    void visit(Renderer* renderer, const AffineTransform& parentTransform) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "Panel"; }

public:
    Layout();  // prefer create()

private:
    BackGroundColorType m_colorType = BackGroundColorType::NONE;
    Color3B m_backGroundColor;
    uint8_t m_backGroundOpacity = 255;
    RefPtr<Sprite> m_backGroundImage;
    bool m_clipping = false;
};

}  // namespace ze::ui
