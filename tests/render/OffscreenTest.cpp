// Draws real frames through the offscreen back-end (no display needed) and checks the pixels
// of the saved screenshot.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace ze;

namespace {

struct Rgba {
    int r, g, b, a;
};

// The packed value holds red in its top byte and alpha in its lowest, so 0x336699FF gives 51, 102,
// 153, 255. Rows count from the top of the picture, while design coordinates count from the
// bottom.
Rgba pixel(const Image& image, int x, int yFromTop)
{
    uint32_t p = image.getPixelRGBA(x, yFromTop);
    return {int(p >> 24), int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};
}

// Each colour channel may be off by 2, which leaves room for rounding in blending and scaling.
// Alpha is not compared, so the alpha given in want has no effect.
void expectColor(const Image& image, int x, int y, Rgba want, const char* what)
{
    Rgba got = pixel(image, x, y);
    EXPECT_NEAR(got.r, want.r, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.g, want.g, 2) << what << " at " << x << "," << y;
    EXPECT_NEAR(got.b, want.b, 2) << what << " at " << x << "," << y;
}

// Holds the view for one test. A test calls startView first, then builds its scene, then calls
// render, because render uses both the view and the Director that startView has set up.
class OffscreenTest : public RenderFixture {
protected:
    // An offscreen frame of frameW x frameH pixels showing a 540 x 960 design. Textures are
    // uploaded when they are made, so the view comes before the scene.
    void startView(int frameW, int frameH)
    {
        m_view = GLView::create(Backend::Offscreen, "test", Size(float(frameW), float(frameH)));
        ASSERT_TRUE(m_view);
        ASSERT_TRUE(m_view->isOpenGLReady());
        m_view->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
        Director::getInstance()->setOpenGLView(m_view);
    }

    // Runs a single frame of the scene, saves it as a PNG and reads that file back. Callers check
    // isValid on the result before they look at pixels, since a failed save or read does not stop
    // this method.
    Image render(Scene* scene)
    {
        Director* director = Director::getInstance();
        director->runWithScene(scene);
        director->mainLoop(1 / 60.f);
        Image shot;
        // EXPECT is used here because the ASSERT macros return without a value and cannot stand in
        // a function that returns an Image.
        EXPECT_TRUE(m_view->saveFramebufferPng(path("shot.png")));
        EXPECT_TRUE(shot.initWithImageFile(path("shot.png")));
        // The screenshot has to be as wide as the device frame, not the 540 units of the design,
        // as the tests' pixel positions are in frame pixels.
        EXPECT_EQ(shot.getWidth(), int(m_view->getFrameSize().width));
        return shot;
    }

    // Null until startView runs. The fixture does not delete the view, which is also handed to the
    // Director.
    GLView* m_view = nullptr;
};

TEST_F(OffscreenTest, ColourLayerAndSpriteReachThePixels)
{
    writePng("red.png", 8, 8, Color4B(255, 0, 0, 255));
    // 108 / 540 and 192 / 960 are both 0.2, so a design point (x, y) lands on pixel (0.2 * x, 192
    // - 0.2 * y).
    startView(108, 192);  // scale 0.2, no borders
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    Sprite* sprite = Sprite::create("red.png");
    ASSERT_TRUE(sprite);
    // The 8 texels scaled by 12.5 make 100 units, or 20 pixels, so the sprite covers columns 44 to
    // 64 and rows 86 to 106 around (54, 96).
    sprite->setScale(100.f / 8);  // 100 x 100 design units, centred at (270, 480)
    sprite->setPosition(270, 480);
    scene->addChild(sprite);
    Sprite* half = Sprite::create("red.png");
    half->setScale(100.f / 8);
    // 150 units up is 30 pixels above the lower edge, hence the row 192 - 30 checked below. The
    // two sprites do not touch, so this one blends with the blue layer alone.
    half->setPosition(270, 150);
    half->setOpacity(128);  // premultiplied over blue
    scene->addChild(half);

    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    expectColor(shot, 54, 96, {255, 0, 0, 255}, "sprite centre");
    expectColor(shot, 5, 5, {0, 0, 255, 255}, "layer corner");
    // 12 pixels above the centre is just past the sprite's half height of 10, so a sprite drawn
    // too large or shifted upwards would fail here.
    expectColor(shot, 54, 96 - 12, {0, 0, 255, 255}, "above the sprite");
    // An opacity of 128 is 128 / 255, about 0.502: red becomes 128, and blue keeps the remaining
    // 127 of its 255.
    expectColor(shot, 54, 192 - 30, {128, 0, 127, 255}, "half-transparent sprite");
}

TEST_F(OffscreenTest, ShowAllBordersStayBlack)
{
    // The scale is the smaller of 200 / 540 and 200 / 960, about 0.208. The design is then 112.5
    // pixels wide and leaves a border of 43.75 pixels on each side.
    startView(200, 200);  // viewport 112.5 wide, centred
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    // A sprite reaching past the design area must not paint the borders either.
    writePng("white.png", 4, 4, Color4B(255, 255, 255, 255));
    Sprite* wide = Sprite::create("white.png");
    // 4 texels scaled by 400 give 1600 units, far wider than the design's 540, while the height of
    // 40 units is only about 8 pixels around row 100.
    wide->setScale(400, 10);
    wide->setPosition(270, 480);
    scene->addChild(wide);

    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    expectColor(shot, 5, 20, {0, 0, 0, 255}, "left border");
    // Row 100 runs through the wide sprite, so a black pixel here shows that the sprite is cut off
    // at the viewport and not merely that the layer ends there.
    expectColor(shot, 195, 100, {0, 0, 0, 255}, "right border");
    expectColor(shot, 100, 20, {0, 255, 0, 255}, "design area");
    expectColor(shot, 100, 100, {255, 255, 255, 255}, "wide sprite inside");
}

// Two sprites share one program and one texture but carry their own u_tint. Each must be drawn
// with its own value, not with the one set last.
TEST_F(OffscreenTest, CustomProgramWithPerSpriteUniforms)
{
    writePng("white.png", 4, 4, Color4B(255, 255, 255, 255));
    const char* fragment =
        "varying vec4 v_color;\n"
        "varying vec2 v_texCoord;\n"
        "uniform sampler2D u_texture;\n"
        "uniform vec3 u_tint;\n"
        "void main() { gl_FragColor = vec4(u_tint, 1.0) * texture2D(u_texture, v_texCoord); }\n";
    startView(108, 192);
    ShaderProgram* program = ShaderProgram::createWithSource(
        "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
        "uniform mat4 u_MVPMatrix; varying vec4 v_color; varying vec2 v_texCoord;\n"
        "void main() { gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0); v_color = a_color; v_texCoord = a_texCoord; }\n",
        fragment);
    ASSERT_TRUE(program);
    Scene* scene = Scene::create();
    const float tints[2][3] = {{1, 1, 0}, {0, 1, 1}};
    for (int i = 0; i < 2; ++i) {
        Sprite* s = Sprite::create("white.png");
        s->setScale(50);
        // The centres at 135 and 405 units fall on pixels 27 and 81. Each sprite is 200 units wide
        // and they stand 270 apart, so neither colour check reads the other sprite.
        s->setPosition(135 + 270 * i, 480);
        s->setShaderProgram(program);
        // The value is stored on the sprite and not on the program, which is why two sprites can
        // share the program with different tints.
        s->getUniformValues().setVec3("u_tint", tints[i][0], tints[i][1], tints[i][2]);
        scene->addChild(s);
    }
    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    expectColor(shot, 27, 96, {255, 255, 0, 255}, "first sprite's tint");
    expectColor(shot, 81, 96, {0, 255, 255, 255}, "second sprite's tint");
    // The plain uniform holds one value during a draw call, so different tints cost one call for
    // each sprite.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawCallCount(), 2u);
}

// The counterpart of the test above: once the tint travels with the vertices, sprites with
// different tints can share a draw call.
TEST_F(OffscreenTest, ValuesReadPerVertexDrawInOneCall)
{
    writePng("white.png", 4, 4, Color4B(255, 255, 255, 255));
    // The source serves two builds. With ZE_VERTEX_UNIFORMS defined it takes the tint from the
    // attribute a_tint and passes it on; without it the vertex stage knows nothing of the tint.
    const char* vertex =
        "attribute vec2 a_position; attribute vec4 a_color; attribute vec2 a_texCoord;\n"
        "uniform mat4 u_MVPMatrix; varying vec2 v_texCoord;\n"
        "#ifdef ZE_VERTEX_UNIFORMS\n"
        "attribute vec3 a_tint; varying vec3 v_tint;\n"
        "#endif\n"
        "void main() {\n"
        "  gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0); v_texCoord = a_texCoord;\n"
        "#ifdef ZE_VERTEX_UNIFORMS\n"
        "  v_tint = a_tint;\n"
        "#endif\n"
        "}\n";
    // In the build without ZE_VERTEX_UNIFORMS the define maps v_tint to the uniform u_tint, so
    // main reads the same in both builds. The varying must be declared with the same type as in
    // the vertex source.
    const char* fragment =
        "varying vec2 v_texCoord; uniform sampler2D u_texture;\n"
        "#ifdef ZE_VERTEX_UNIFORMS\n"
        "varying vec3 v_tint;\n"
        "#else\n"
        "uniform vec3 u_tint;\n"
        "#define v_tint u_tint\n"
        "#endif\n"
        "void main() { gl_FragColor = vec4(v_tint, 1.0) * texture2D(u_texture, v_texCoord); }\n";
    startView(108, 192);
    ShaderProgram* program = ShaderProgram::createWithSource(vertex, fragment);
    ASSERT_TRUE(program);
    // Names the uniform by its u_ name, while the shader reads it as a_tint. The type must agree
    // with the vec3 in the source and with the setVec3 calls on the sprites.
    program->setVertexUniforms({{"u_tint", UniformValues::Type::Vec3}});
    // A null build here would mean that the variant for per-vertex values is not available, and
    // the draw call count at the end could not be reached.
    ASSERT_TRUE(program->getVertexUniformBuild());
    // Three tints, and a plain sprite between the second and third that they do not overlap.
    Scene* scene = Scene::create();
    const float tints[3][3] = {{1, 1, 0}, {0, 1, 1}, {1, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::create("white.png");
        s->setScale(40);
        // The centres at 90, 270 and 450 units are pixels 18, 54 and 90. Each sprite is 160 units
        // wide, which leaves 20 units between neighbours.
        s->setPosition(90 + 180 * i, 480);
        s->setShaderProgram(program);
        s->getUniformValues().setVec3("u_tint", tints[i][0], tints[i][1], tints[i][2]);
        scene->addChild(s);
        // The plain sprite spans 760 to 840 units in height and the tinted ones 400 to 560. With
        // no overlap, the third tinted sprite may be drawn before it without changing the picture.
        if (i == 1) {
            Sprite* plain = Sprite::create("white.png");
            plain->setScale(20);
            plain->setPosition(270, 800);
            scene->addChild(plain);
        }
    }
    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    expectColor(shot, 18, 96, {255, 255, 0, 255}, "first tint");
    expectColor(shot, 54, 96, {0, 255, 255, 255}, "second tint");
    expectColor(shot, 90, 96, {255, 0, 255, 255}, "third tint");
    // 800 units up is 160 below the top of the design, and 160 * 0.2 gives row 32.
    expectColor(shot, 54, 32, {255, 255, 255, 255}, "plain sprite");
    // One call holds the three tinted sprites and the other the plain one. Strict scene order
    // would need three, as the plain sprite stands between the second and third tints.
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawCallCount(), 2u);
}

TEST_F(OffscreenTest, OverlappingGeometryKeepsItsOrder)
{
    // Red, green over it, then red again over the green: the second red must not join the
    // first red's call, or the green would cover it.
    writePng("red.png", 4, 4, Color4B(255, 0, 0, 255));
    writePng("green.png", 4, 4, Color4B(0, 255, 0, 255));
    startView(108, 192);
    Scene* scene = Scene::create();
    // The sprites cover 140 to 260, 210 to 330 and 280 to 400 units, so red and green share 210 to
    // 260, and green and the second red share 280 to 330.
    const struct { const char* file; float x; } sprites[] = {{"red.png", 200}, {"green.png", 270}, {"red.png", 340}};
    for (const auto& sprite : sprites) {
        Sprite* s = Sprite::create(sprite.file);
        s->setScale(30);  // 120 units wide: each overlaps its neighbour by 50
        s->setPosition(sprite.x, 480);
        scene->addChild(s);
    }
    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    expectColor(shot, 30, 96, {255, 0, 0, 255}, "first red alone");
    // Pixel 50 is 250 units, inside the first overlap, and pixel 62 below is 310 units, inside the
    // second. The later sprite must win at both.
    expectColor(shot, 50, 96, {0, 255, 0, 255}, "green over the first red");
    expectColor(shot, 62, 96, {255, 0, 0, 255}, "second red over the green");
    EXPECT_EQ(Director::getInstance()->getRenderer()->getDrawCallCount(), 3u);
}

// A cache that defers uploads gives pictures that reach the GPU when a frame first draws them,
// with the filter asked for before that; a picture whose file changed size since it was read
// stays without pixels (as one that could not be uploaded).
TEST_F(OffscreenTest, DeferredPicturesUploadWhenAFrameFirstDrawsThem)
{
    // One row of two RGBA texels, red on the left and blue on the right, so that the filter in use
    // can be read from the colours beside their border.
    const uint8_t redThenBlue[] = {255, 0, 0, 255, 0, 0, 255, 255};
    Image twoTexels;
    ASSERT_TRUE(twoTexels.initWithRawData(redThenBlue, 2, 1));
    ASSERT_TRUE(twoTexels.saveToFile(path("redblue.png")));
    writePng("green.png", 4, 4, Color4B(0, 255, 0, 255));
    // The frame has the size of the design, so one unit is one pixel and only the vertical
    // direction has to be turned, as in 960 - 700.
    startView(540, 960);
    // Set before any sprite is made, since it decides how the pictures loaded from then on reach
    // the GPU.
    Director::getInstance()->getTextureCache()->setDeferredUploads(true);
    Scene* scene = Scene::create();
    Sprite* sharp = Sprite::create("redblue.png");
    ASSERT_TRUE(sharp);
    // The texture has no GL name yet, so the filter must be remembered and applied when the upload
    // happens.
    sharp->getTexture()->setAliasTexParameters();
    sharp->setScale(100);  // 200 x 100 units: texel centres at x = 220 and 320
    sharp->setPosition(270, 700);
    scene->addChild(sharp);
    Sprite* changed = Sprite::create("green.png");
    ASSERT_TRUE(changed);
    changed->setScale(10);
    changed->setPosition(270, 300);
    scene->addChild(changed);
    // The sprite was made from a 4 x 4 file, and now the file holds 8 x 8. The upload reads the
    // file again, finds another size and must leave the texture without a name.
    writePng("green.png", 8, 8, Color4B(0, 255, 0, 255));
    EXPECT_EQ(sharp->getTexture()->getName(), 0u) << "nothing uploaded before a frame draws it";

    Image shot = render(scene);
    ASSERT_TRUE(shot.isValid());
    EXPECT_NE(sharp->getTexture()->getName(), 0u);
    // The border between the texels lies at x = 270. Linear filtering at x = 260 would mix about
    // 40 percent blue into the red; nearest filtering gives pure red there and pure blue at 280.
    expectColor(shot, 260, 960 - 700, {255, 0, 0, 255}, "nearest texel, not a blend");
    expectColor(shot, 280, 960 - 700, {0, 0, 255, 255}, "nearest texel on the other side");
    EXPECT_EQ(changed->getTexture()->getName(), 0u) << "a picture changed on disk";
}

}  // namespace
