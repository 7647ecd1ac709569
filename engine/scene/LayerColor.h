#pragma once

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace ze {

// A layer filled with one colour; its opacity is the colour's alpha (and cascades like any
// node's). Without a size it covers the design area.
class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "LayerColor"; }

private:
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
};

}  // namespace ze
