#include "Scene/SpriteWithHue.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"

namespace {

void setRows(float m[9], float a, float b, float c, float d, float e, float f, float g, float h, float i)
{
    const float rows[9] = {a, b, c, d, e, f, g, h, i};
    for (int k = 0; k < 9; ++k)
        m[k] = rows[k];
}

// One program for every skin: it is built from the files once and each skin carries only its
// own uniform values. Kept for the whole process (the program rebuilds itself for a new context).
// The skins of an effect fade at different moments; reading the two values per vertex lets
// them all draw in one call.
ze::ShaderProgram* hueProgram()
{
    static ze::ShaderProgram* program = nullptr;
    if (!program) {
        program = ze::ShaderProgram::createWithFilenames("hueChange.vsh", "hueChange.fsh");
        if (program) {
            program->retain();
            program->setVertexUniforms(
                {{"u_hue", ze::UniformValues::Type::Mat3}, {"u_alpha", ze::UniformValues::Type::Float}});
        }
    }
    return program;
}

}  // namespace

void xRotateMat(float m[9], float s, float c)
{
    setRows(m, 1, 0, 0, 0, c, s, 0, -s, c);
}

void yRotateMat(float m[9], float s, float c)
{
    setRows(m, c, 0, -s, 0, 1, 0, s, 0, c);
}

void zRotateMat(float m[9], float s, float c)
{
    setRows(m, c, s, 0, -s, c, 0, 0, 0, 1);
}

void matrixMult(const float a[9], const float b[9], float c[9])
{
    float product[9];
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            product[row * 3 + col] =
                b[row * 3] * a[col] + b[row * 3 + 1] * a[3 + col] + b[row * 3 + 2] * a[6 + col];
    for (int k = 0; k < 9; ++k)
        c[k] = product[k];
}

void premultiplyAlpha(float m[9], float alpha)
{
    for (int k = 0; k < 9; ++k)
        m[k] *= alpha;
}

void hueMatrix(float m[9], float h)
{
    float t[9];
    xRotateMat(m, 0.707107f, 0.707107f);
    yRotateMat(t, -0.57735f, 0.816497f);
    matrixMult(t, m, m);
    zRotateMat(t, float(std::sin(double(h))), float(std::cos(double(h))));
    matrixMult(t, m, m);
    yRotateMat(t, 0.57735f, 0.816497f);
    matrixMult(t, m, m);
    xRotateMat(t, -0.707107f, 0.707107f);
    matrixMult(t, m, m);
}

SpriteWithHue* SpriteWithHue::create(const std::string& fileName)
{
    return createWith<SpriteWithHue>([&](SpriteWithHue& s) { return s.initWithFile(fileName); });
}

SpriteWithHue* SpriteWithHue::createWithSpriteFrameName(const std::string& frameName)
{
    return createWith<SpriteWithHue>([&](SpriteWithHue& s) { return s.initWithSpriteFrameName(frameName); });
}

bool SpriteWithHue::initWithTexture(ze::Texture2D* texture, const ze::Rect& rect, bool rotated)
{
    if (!Skin::initWithTexture(texture, rect, rotated))
        return false;
    setupDefaultSettings();
    initShader();
    return true;
}

void SpriteWithHue::setupDefaultSettings()
{
    m_hue = 0;
}

void SpriteWithHue::initShader()
{
    ze::ShaderProgram* program = hueProgram();
    if (!program) {
        // The files were logged as missing; the skin still draws, without the hue shift. Every
        // effect skin comes here, so say it once a run.
        static bool logged = false;
        if (!logged)
            ze::log("SpriteWithHue: hue shader unavailable, drawing unshifted");
        logged = true;
        return;
    }
    setShaderProgram(program);
    getUniformLocations();
    updateColor();
}

void SpriteWithHue::getUniformLocations()
{
    ze::ShaderProgram* program = getShaderProgram();
    m_hueLocation = program ? program->getUniformLocation("u_hue") : -1;
    m_alphaLocation = program ? program->getUniformLocation("u_alpha") : -1;
}

void SpriteWithHue::setHue(float hue)
{
    m_hue = hue;
    updateColorMatrix();
}

float SpriteWithHue::alpha() const
{
    return getDisplayedOpacity() / 255.0f;
}

void SpriteWithHue::updateColorMatrix()
{
    float m[9];
    hueMatrix(m, m_hue);
    premultiplyAlpha(m, alpha());
    getUniformValues().setMat3("u_hue", m);
}

void SpriteWithHue::updateAlpha()
{
    getUniformValues().setFloat("u_alpha", alpha());
}

void SpriteWithHue::updateColor()
{
    Skin::updateColor();
    updateColorMatrix();
    updateAlpha();
}
