#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UniformValues.h"
#include "engine/render/Vertex.h"
#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

namespace ze {

// A node that draws one textured quad: a sprite frame (or a rectangle of a texture) at its
// original, untrimmed size, tinted with the displayed colour and opacity. The anchor defaults
// to the centre. Works without GL too (size-only textures), so layouts and board code can be
// tested headless.
//
// Custom drawing: setShaderProgram() gives the sprite its own program; getUniformValues() holds
// values for that program that belong to this sprite alone (the renderer never merges quads
// whose values differ, except those the program reads per vertex). Subclasses can hook initWithTexture() (every initialiser ends there)
// and updateColor() (runs whenever the displayed colour or opacity changes).
class Sprite : public Node {
public:
    static Sprite* create();
    // A sprite frame of that name when a loaded sheet has one (sheets pack small pictures under
    // their file names so that they share a texture), else the picture file through the texture
    // cache. Null (with a log line) when neither exists.
    static Sprite* create(const std::string& fileName);
    static Sprite* create(const std::string& fileName, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithFile(const std::string& fileName, const Rect& rect);
    bool initWithTexture(Texture2D* texture);
    // Every initialiser ends here; rect in texture pixels.
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Shows frame (texture, region, trim); the content size becomes its original size.
    virtual void setSpriteFrame(SpriteFrame* frame);
    // Logs and keeps the current frame when there is no frame of that name.
    void setSpriteFrame(const std::string& frameName);
    // The frame shown now (made from the texture and rectangle when it was set that way).
    SpriteFrame* getSpriteFrame() const;
    bool isFrameDisplayed(SpriteFrame* frame) const;

    // Keeps the rectangle; a sprite without one takes the whole texture.
    virtual void setTexture(Texture2D* texture);
    // A picture file (or a frame of that name, as create does); false when neither exists.
    bool setTexture(const std::string& fileName);
    Texture2D* getTexture() const { return m_texture.get(); }

    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return m_rect; }
    bool isTextureRectRotated() const { return m_rectRotated; }
    const Vec2& getOffsetPosition() const { return m_frameOffset; }

    // Mirrors the picture within the content box, as a negative scale about the centre would.
    void setFlippedX(bool flipped);
    void setFlippedY(bool flipped);
    bool isFlippedX() const { return m_flippedX; }
    bool isFlippedY() const { return m_flippedY; }

    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }

    // Null restores the built-in textured program.
    void setShaderProgram(ShaderProgram* program) { m_program = program; }
    ShaderProgram* getShaderProgram() const { return m_program.get(); }
    UniformValues& getUniformValues() { return m_uniforms; }
    const UniformValues& getUniformValues() const { return m_uniforms; }

    // The quad in node space (colours white); what draw() transforms and tints.
    const Quad& getLocalQuad() const { return m_quad; }
    // The quad as draw() hands it to the renderer for transform (design space, tinted).
    Quad makeQuad(const AffineTransform& transform) const;

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "Sprite"; }

protected:
    Sprite();
    // Runs whenever the displayed colour or opacity changes.
    virtual void updateColor() {}
    void updateDisplayedOpacity(uint8_t parentOpacity) override;
    void updateDisplayedColor(const Color3B& parentColor) override;
    void updateQuad();

private:
    bool initWithFileOrFrame(const std::string& fileName, const Rect* rect);

    RefPtr<Texture2D> m_texture;
    RefPtr<ShaderProgram> m_program;
    mutable RefPtr<SpriteFrame> m_frame;  // made on demand by getSpriteFrame
    UniformValues m_uniforms;
    Rect m_rect;
    bool m_rectRotated = false;
    Vec2 m_frameOffset;
    Size m_untrimmedSize;
    bool m_flippedX = false, m_flippedY = false;
    BlendFunc m_blend = BlendFunc::alphaPremultiplied();
    Quad m_quad;
};

}  // namespace ze
