// Visiting and batching a tree of 2 000 sprites with the GL-less renderer: the cost of the
// scene walk, the transforms and the batching, without the GPU.
#include <benchmark/benchmark.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace ze;

namespace {

// 40 rows of 50 sprites under row nodes, textures in runs of runLength (1 = alternating).
void visitSprites(benchmark::State& state)
{
    const int runLength = int(state.range(0));
    AutoreleasePool pool;
    RefPtr<Texture2D> textures[2] = {new Texture2D(), new Texture2D()};
    for (auto& t : textures) {
        t->release();
        t->initWithSize(64, 64);
    }
    RefPtr<Scene> scene = Scene::create();
    int count = 0;
    for (int row = 0; row < 40; ++row) {
        Node* line = Node::create();
        line->setPosition(0, float(row * 24));
        scene->addChild(line);
        for (int col = 0; col < 50; ++col, ++count) {
            Sprite* s = Sprite::createWithTexture(textures[(count / runLength) % 2].get());
            s->setPosition(float(col * 10), 0);
            s->setRotation(float(col));
            s->setScale(0.5f);
            line->addChild(s);
        }
    }
    Renderer renderer(false);
    for (auto _ : state) {
        renderer.beginFrame(Size(1080, 1920), Rect(0, 0, 1080, 1920), Size(540, 960));
        scene->visit(&renderer, AffineTransform::identity());
        renderer.endFrame();
        benchmark::DoNotOptimize(renderer.getQuadCount());
    }
    state.counters["sprites"] = double(renderer.getQuadCount());
    state.counters["draw_calls"] = double(renderer.getDrawCallCount());
}

}  // namespace

BENCHMARK(visitSprites)->Arg(2000)->Arg(50)->Arg(1)->Unit(benchmark::kMicrosecond);
