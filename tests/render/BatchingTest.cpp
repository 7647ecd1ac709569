// The renderer without GL: how visit order, textures, programs, blends and uniforms split the
// frame into draw calls, and what reaches the vertices.
#include <gtest/gtest.h>

#include <functional>

#include "RenderFixture.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace ze;

namespace {

// Records what reaches the renderer, so that the vertices can be checked too.
class BatchingTest : public RenderFixture {
protected:
    void SetUp() override
    {
        RenderFixture::SetUp();
        for (auto& t : m_textures) {
            t = new Texture2D();
            t->initWithSize(32, 32);
            t->release();  // the RefPtr keeps it
        }
        m_scene = Scene::create();
    }

    Sprite* add(int texture, Node* parent = nullptr)
    {
        Sprite* s = Sprite::createWithTexture(m_textures[texture].get());
        (parent ? parent : m_scene.get())->addChild(s);
        return s;
    }

    unsigned drawCalls()
    {
        m_renderer.beginFrame(Size(540, 960), Rect(0, 0, 540, 960), Size(540, 960));
        m_scene->visit(&m_renderer, AffineTransform::identity());
        m_renderer.endFrame();
        return m_renderer.getDrawCallCount();
    }

    RefPtr<Texture2D> m_textures[2];
    RefPtr<Scene> m_scene;
    Renderer m_renderer{false};
};

TEST_F(BatchingTest, TextureRunsInVisitOrder)
{
    struct Case {
        const char* name;
        std::vector<int> textures;
        unsigned drawCalls;
    } cases[] = {
        {"one texture", {0, 0, 0, 0, 0}, 1},
        {"alternating", {0, 1, 0, 1, 0, 1}, 6},
        {"two runs", {0, 0, 0, 1, 1}, 2},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        for (int t : c.textures)
            add(t);
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.name;
        EXPECT_EQ(m_renderer.getQuadCount(), c.textures.size()) << c.name;
    }
}

TEST_F(BatchingTest, ZOrderDecidesTheRunsNotInsertionOrder)
{
    add(0)->setLocalZOrder(1);
    add(1);
    add(0)->setLocalZOrder(1);
    EXPECT_EQ(drawCalls(), 2u);  // texture 1 first, then both texture-0 sprites together
}

TEST_F(BatchingTest, BlendProgramOrUniformChangeBreaksTheBatch)
{
    ShaderProgram* custom = ShaderProgram::createWithSource(ShaderCache::defaultVertexSource(),
                                                            ShaderCache::textureColorFragmentSource());
    ASSERT_TRUE(custom);
    struct Case {
        const char* name;
        std::function<void(Sprite*)> change;
        unsigned drawCalls;
    } cases[] = {
        {"additive blend", [](Sprite* s) { s->setBlendFunc(BlendFunc::additive()); }, 3},
        {"own program", [&](Sprite* s) { s->setShaderProgram(custom); }, 3},
        {"own uniform", [](Sprite* s) { s->getUniformValues().setFloat("u_alpha", 0.5f); }, 3},
        {"colour and opacity only", [](Sprite* s) { s->setColor(Color3B(255, 0, 0)); s->setOpacity(10); }, 1},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        add(0);
        c.change(add(0));
        add(0);
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.name;
    }
}

TEST_F(BatchingTest, EqualUniformValuesShareABatchDifferentOnesDoNot)
{
    ShaderProgram* custom = ShaderProgram::createWithSource(ShaderCache::defaultVertexSource(),
                                                            ShaderCache::textureColorFragmentSource());
    const float hues[] = {0.5f, 0.5f, 0.7f};
    for (float hue : hues) {
        Sprite* s = add(0);
        s->setShaderProgram(custom);
        s->getUniformValues().setFloat("u_alpha", hue);
    }
    EXPECT_EQ(drawCalls(), 2u);
}

TEST_F(BatchingTest, GeometryJoinsAnEarlierBatchOnlyPastWhatItDoesNotOverlap)
{
    // Three 32 x 32 sprites, textures 0, 1, 0, the last one at x; the first two stand apart.
    struct Case {
        const char* name;
        float lastX;
        unsigned drawCalls;
    } cases[] = {
        {"apart from the middle one: joins the first", 400, 2},
        {"over the middle one: drawn after it", 215, 3},
        {"touching the middle one counts as over it", 232, 3},
        {"over the first one only: joins it", 110, 2},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        add(0)->setPosition(100, 100);
        add(1)->setPosition(200, 100);
        add(0)->setPosition(c.lastX, 100);
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.name;
    }
}

TEST_F(BatchingTest, JoiningLooksBackOnlyAFewBatches)
{
    // Alternating textures, texture 0 in the left half and texture 1 in the right: each sprite
    // joins the batch of its texture (a batch is judged by the box round all its geometry); a
    // long enough run of other batches in between starts a new one.
    for (int i = 0; i < 40; ++i)
        add(i % 2)->setPosition(float(20 + (i % 2) * 300 + (i / 2 % 5) * 50), float(20 + (i / 10) * 50));
    EXPECT_EQ(drawCalls(), 2u);
    m_scene = Scene::create();
    add(0)->setPosition(20, 20);
    for (int i = 0; i < 20; ++i) {  // twenty batches that cannot merge: overlapping, alternating programs
        Sprite* s = add(1);
        s->setPosition(300, 300);
        s->setBlendFunc(i % 2 ? BlendFunc::additive() : BlendFunc::alphaPremultiplied());
    }
    add(0)->setPosition(20, 500);
    EXPECT_EQ(drawCalls(), 22u);
}

TEST_F(BatchingTest, GeometryOutsideTheClipIsNotDrawn)
{
    // The last sprite blends its own way, so drawn it is a draw call of its own. The clip is a
    // scroll view's window round the middle of the screen; without one the design area clips.
    struct Case {
        const char* name;
        bool window;
        float y;
        unsigned drawCalls, quads;
    } cases[] = {
        {"wholly inside the window", true, 480, 3, 3},
        {"half inside the window", true, 300, 3, 3},
        {"wholly below the window", true, 200, 2, 2},
        {"wholly above the window", true, 800, 2, 2},
        {"on screen", false, 800, 3, 3},
        {"half off the top", false, 960, 3, 3},
        {"wholly above the screen", false, 1000, 2, 2},
        {"wholly below the screen", false, -20, 2, 2},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        add(0)->setPosition(100, 400);
        add(1)->setPosition(100, 420);
        Sprite* last = add(0);
        last->setPosition(100, c.y);
        last->setBlendFunc(BlendFunc::additive());
        m_renderer.beginFrame(Size(540, 960), Rect(0, 0, 540, 960), Size(540, 960));
        if (c.window)
            m_renderer.pushScissor(Rect(0, 300, 540, 400));
        m_scene->visit(&m_renderer, AffineTransform::identity());
        if (c.window)
            m_renderer.popScissor();
        m_renderer.endFrame();
        EXPECT_EQ(m_renderer.getDrawCallCount(), c.drawCalls) << c.name;
        EXPECT_EQ(m_renderer.getQuadCount(), c.quads) << c.name;
    }
}

TEST_F(BatchingTest, TheQuadAreaSumsWhatEachQuadCoversInsideTheClip)
{
    // 32 x 32 sprites; the clip is the design area.
    struct Case {
        const char* name;
        std::function<void(Sprite*)> place;
        double area;
    } cases[] = {
        {"on screen", [](Sprite* s) { s->setPosition(100, 100); }, 1024},
        {"scaled", [](Sprite* s) { s->setPosition(100, 100), s->setScale(2, 0.5f); }, 1024},
        {"rotated", [](Sprite* s) { s->setPosition(100, 100), s->setRotation(30); }, 1024},
        {"half off the left edge", [](Sprite* s) { s->setPosition(0, 100); }, 512},
        {"off screen", [](Sprite* s) { s->setPosition(-100, 100); }, 0},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        add(0)->setPosition(300, 300);  // overlapping pixels count each time they are covered
        add(1)->setPosition(300, 300);
        c.place(add(0));
        drawCalls();
        EXPECT_NEAR(m_renderer.getQuadArea(), 2048 + c.area, 0.01) << c.name;
    }
}

TEST_F(BatchingTest, ValuesReadPerVertexDoNotSplitTheBatch)
{
    ShaderProgram* program = ShaderProgram::createWithSource(ShaderCache::defaultVertexSource(),
                                                             ShaderCache::textureColorFragmentSource());
    ASSERT_TRUE(program);
    program->setVertexUniforms({{"u_tint", UniformValues::Type::Vec3}});
    ASSERT_TRUE(program->getVertexUniformBuild());
    struct Case {
        const char* name;
        std::function<void(Sprite*, int)> set;
        unsigned drawCalls;
    } cases[] = {
        {"different per-vertex values", [](Sprite* s, int i) { s->getUniformValues().setVec3("u_tint", float(i), 0, 1); }, 1},
        {"a per-vertex value on some only", [](Sprite* s, int i) { if (i) s->getUniformValues().setVec3("u_tint", 1, 0, 0); }, 1},
        {"different other values", [](Sprite* s, int i) {
             s->getUniformValues().setVec3("u_tint", 1, 0, 0);
             s->getUniformValues().setFloat("u_alpha", float(i % 2));
         }, 3},
    };
    for (const Case& c : cases) {
        m_scene = Scene::create();
        for (int i = 0; i < 3; ++i) {
            Sprite* s = add(0);
            s->setShaderProgram(program);
            c.set(s, i);
        }
        EXPECT_EQ(drawCalls(), c.drawCalls) << c.name;
    }
}

TEST_F(BatchingTest, ColourOnlyQuadsBatchApartFromTexturedOnes)
{
    m_scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128)));
    add(0);
    m_scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 10, 10));
    m_scene->addChild(LayerColor::create(Color4B(0, 0, 0, 128), 10, 10));
    EXPECT_EQ(drawCalls(), 3u);
}

TEST_F(BatchingTest, OpacityCascadeAndTransformReachTheQuad)
{
    Node* parent = Node::create();
    parent->setOpacity(128);
    parent->setPosition(100, 50);
    parent->setScale(2);
    m_scene->addChild(parent);
    Sprite* s = add(0, parent);
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    s->setPosition(10, 10);  // anchor at the centre: 32 x 32 around (10, 10) in the parent

    Quad q = s->makeQuad(s->getNodeToWorldTransform());
    uint8_t opacity = uint8_t(128 * 128 / 255);
    EXPECT_EQ(q.bl.color, Color4B(opacity, 0, 0, opacity));  // premultiplied
    EXPECT_TRUE(q.bl.position.fuzzyEquals(Vec2(100 + 2 * (10 - 16), 50 + 2 * (10 - 16)), 1e-4f));
    EXPECT_TRUE(q.tr.position.fuzzyEquals(Vec2(100 + 2 * (10 + 16), 50 + 2 * (10 + 16)), 1e-4f));
}

TEST_F(BatchingTest, SpriteQuadFollowsFrameTrimRotationAndFlip)
{
    // A 64 x 32 texture; the frame is 20 x 10 stored rotated at (4, 6), trimmed from 30 x 20
    // with its centre 2 units right of the original centre.
    RefPtr<Texture2D> texture = new Texture2D();
    texture->release();
    texture->initWithSize(64, 32);
    SpriteFrame* frame = SpriteFrame::createWithTexture(texture, Rect(4, 6, 20, 10), true, Vec2(2, 0), Size(30, 20));
    Sprite* s = Sprite::createWithSpriteFrame(frame);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getContentSize(), Size(30, 20));
    Quad q = s->getLocalQuad();
    EXPECT_TRUE(q.bl.position.fuzzyEquals(Vec2(7, 5), 1e-5f));
    EXPECT_TRUE(q.tr.position.fuzzyEquals(Vec2(27, 15), 1e-5f));
    // Rotated: the picture's bottom-left is the region's top-left, its top-right the bottom-right.
    EXPECT_FLOAT_EQ(q.bl.u, 4 / 64.f);
    EXPECT_FLOAT_EQ(q.bl.v, 6 / 32.f);
    EXPECT_FLOAT_EQ(q.tr.u, (4 + 10) / 64.f);
    EXPECT_FLOAT_EQ(q.tr.v, (6 + 20) / 32.f);

    s->setFlippedX(true);
    const Quad& f = s->getLocalQuad();
    EXPECT_TRUE(f.bl.position.fuzzyEquals(Vec2(3, 5), 1e-5f));  // the offset mirrors too
    EXPECT_FLOAT_EQ(f.bl.u, q.br.u);
    EXPECT_FLOAT_EQ(f.bl.v, q.br.v);
}

TEST_F(BatchingTest, ProgressBarAndRadialShapes)
{
    Sprite* source = Sprite::createWithTexture(m_textures[0].get());
    ProgressTimer* bar = ProgressTimer::create(source);
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(Vec2(0, 0));
    bar->setBarChangeRate(Vec2(1, 0));
    bar->setPercentage(25);
    ASSERT_EQ(bar->getShapePoints().size(), 4u);
    EXPECT_TRUE(bar->getShapePoints()[3].fuzzyEquals(Vec2(0.25f, 1), 1e-6f));

    bar->setReverseDirection(true);  // the other three quarters
    ASSERT_EQ(bar->getShapePoints().size(), 4u);
    EXPECT_TRUE(bar->getShapePoints()[0].fuzzyEquals(Vec2(0.25f, 0), 1e-6f));

    bar->setPercentage(150);
    EXPECT_EQ(bar->getPercentage(), 100);

    struct Case {
        float percent;
        bool reverse;
        Vec2 last;       // where the sweep ends
        size_t points;   // centre, top, corners passed, end
    } cases[] = {
        {0, false, Vec2(), 0},
        {10, false, Vec2(0.8633f, 1), 3},
        {25, false, Vec2(1, 0.5f), 4},
        {60, false, Vec2(0.1367f, 0), 5},
        {25, true, Vec2(0, 0.5f), 4},
        {100, false, Vec2(0.5f, 1), 7},
    };
    ProgressTimer* radial = ProgressTimer::create(source);
    for (const Case& c : cases) {
        radial->setReverseDirection(c.reverse);
        radial->setPercentage(c.percent);
        const auto& points = radial->getShapePoints();
        ASSERT_EQ(points.size(), c.points) << c.percent;
        if (!points.empty()) {
            EXPECT_TRUE(points.back().fuzzyEquals(c.last, 1e-4f))
                << c.percent << " ends at " << points.back().x << "," << points.back().y;
        }
    }
}

}  // namespace

namespace {

// Draws the scene once and returns {quads, fully transparent quads}.
std::pair<unsigned, unsigned> quadsOf(Renderer& renderer, Scene* scene)
{
    renderer.beginFrame(Size(540, 960), Rect(0, 0, 540, 960), Size(540, 960));
    scene->visit(&renderer, AffineTransform::identity());
    renderer.endFrame();
    return {renderer.getQuadCount(), renderer.getTransparentQuadCount()};
}

}  // namespace

// Nothing at a displayed opacity of 0 is drawn, whether its own opacity or a parent's cascade
// made it so; a child that does not cascade keeps its own opacity and is drawn.
TEST_F(BatchingTest, NothingAtDisplayedOpacityZeroIsDrawn)
{
    struct Case {
        const char* name;
        uint8_t parentOpacity;
        uint8_t childOpacity;
        bool childCascades;
        unsigned quads;  // of the parent sprite and its child sprite
    };
    const Case cases[] = {
        {"both shown", 255, 255, true, 2},
        {"child transparent", 255, 0, true, 1},
        {"parent transparent, cascading", 0, 255, true, 0},
        {"parent transparent, child on its own", 0, 255, false, 1},
        {"faint but visible", 1, 255, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_scene = Scene::create();
        Sprite* parent = add(0);
        parent->setOpacity(c.parentOpacity);
        Sprite* child = Sprite::createWithTexture(m_textures[1].get());
        child->setCascadeOpacityEnabled(c.childCascades);
        parent->setCascadeOpacityEnabled(c.childCascades);
        child->setOpacity(c.childOpacity);
        parent->addChild(child);
        const auto [quads, transparent] = quadsOf(m_renderer, m_scene.get());
        EXPECT_EQ(quads, c.quads);
        EXPECT_EQ(transparent, 0u);
    }
}

// The frame statistics count the quads whose four corners are transparent (a colour quad drawn
// at alpha 0 by hand still reaches the renderer).
TEST_F(BatchingTest, TransparentQuadsAreCountedInTheFrameStatistics)
{
    m_renderer.beginFrame(Size(540, 960), Rect(0, 0, 540, 960), Size(540, 960));
    Quad clear;
    clear.bl.color = clear.br.color = clear.tl.color = clear.tr.color = Color4B(0, 0, 0, 0);
    Quad half = clear;
    half.tr.color = Color4B(0, 0, 0, 1);
    for (const Quad& q : {clear, half, clear})
        m_renderer.addQuad(q, RenderState());
    m_renderer.endFrame();
    EXPECT_EQ(m_renderer.getQuadCount(), 3u);
    EXPECT_EQ(m_renderer.getTransparentQuadCount(), 2u);
}

// Frames visited while drawing is off batch nothing and leave the statistics of the last frame
// drawn; the next frame drawn holds its whole tree again.
TEST_F(BatchingTest, FramesVisitedWhileDrawingIsOffLeaveTheLastFrameDrawn)
{
    add(0);
    add(1);
    EXPECT_EQ(quadsOf(m_renderer, m_scene.get()).first, 2u);
    m_renderer.setDrawing(false);
    add(0);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(quadsOf(m_renderer, m_scene.get()).first, 2u);
        EXPECT_EQ(m_renderer.getDrawCallCount(), 2u);
    }
    m_renderer.setDrawing(true);
    EXPECT_EQ(quadsOf(m_renderer, m_scene.get()).first, 3u);
}
