#pragma once

#include <string>

#include "engine/armature/Skin.h"

// Row-major 3 x 3 float matrices for the hue rotation of colour space (a rotation about the
// grey axis, without luminance correction).
void xRotateMat(float m[9], float s, float c);
void yRotateMat(float m[9], float s, float c);
void zRotateMat(float m[9], float s, float c);
// c := b · a; c may be a or b.
void matrixMult(const float a[9], const float b[9], float c[9]);
void premultiplyAlpha(float m[9], float alpha);
// The hue rotation by h radians.
void hueMatrix(float m[9], float h);

// A skin (a sprite a bone can show) drawn with its colours rotated about the grey axis by a hue
// angle, through the "hueChange.vsh" / "hueChange.fsh" program. One shared effect picture thus
// serves every fruit colour. Its uniforms, "u_hue" (the hue matrix times the opacity) and
// "u_alpha" (the opacity), follow every colour, opacity and hue change.
class SpriteWithHue : public ze::Skin {
public:
    static SpriteWithHue* create(const std::string& fileName);
    static SpriteWithHue* createWithSpriteFrameName(const std::string& frameName);

    bool initWithTexture(ze::Texture2D* texture, const ze::Rect& rect, bool rotated) override;

    virtual float getHue() const { return m_hue; }
    virtual void setupDefaultSettings();
    virtual void getUniformLocations();
    virtual void updateColorMatrix();
    virtual void updateAlpha();
    virtual float alpha() const;
    virtual void initShader();
    virtual void setHue(float hue);

    const char* getTypeName() const override { return "SpriteWithHue"; }

    SpriteWithHue() = default;  // prefer create()

protected:
    void updateColor() override;

private:
    int m_hueLocation = -1;
    int m_alphaLocation = -1;
    float m_hue = 0;
};
