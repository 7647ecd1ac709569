// The level map: building it (layout, 200 buttons with labels and marks, the paths of 199
// unlocked levels, marker, decorations) and drawing a frame of it scrolled along, with its draw
// calls. Pictures are in the texture cache beforehand, as the launch loader leaves them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/MapScene.h"
#include "Scene/PlayLauncher.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ScrollView.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A player with every level unlocked, standing on level 100, in a fresh data folder, and a
// running scene to put the map in.
ze::Scene* prepare(ze::Backend backend)
{
    static const std::string dataDir = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("zestrel-map-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ze::Log::setQuiet(true);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setWritablePath(dir.string() + "/");
        addGameSearchPaths();
        ze::UserDefault::getInstance()->reload(dir.string());
        return dir.string();
    }();
    ze::Director::destroyInstance();
    ze::Director* director = ze::Director::getInstance();
    director->setOpenGLView(ze::GLView::create(backend, "bench", ze::Size(540, 960)));
    director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    profile->initData();
    profile->setHistoryLevel(200);
    profile->setCurLevel(100);
    profile->setIsFirstPlayer_map(true);
    profile->setHeartCount(20);
    session().reset();
    ze::Scene* scene = ze::Scene::create();
    director->runWithScene(scene);
    director->mainLoop(0);
    // The launch loader has every picture in the cache before a map is made.
    scene->addChild(MapScene::create());
    director->mainLoop(kFrame);
    scene->removeAllChildren();
    director->mainLoop(kFrame);
    return scene;
}

void BM_MapSetUp(benchmark::State& state)
{
    ze::Scene* scene = prepare(ze::Backend::None);
    size_t children = 0;
    for (auto _ : state) {
        MapScene* map = MapScene::create();
        scene->addChild(map, 0, MapScene::kLayerTag);
        state.PauseTiming();
        children = map->getScrollView()->getInnerContainer()->getChildrenCount();
        scene->removeAllChildren();
        ze::Director::getInstance()->mainLoop(kFrame);
        state.ResumeTiming();
    }
    state.counters["content_nodes"] = static_cast<double>(children);
}
BENCHMARK(BM_MapSetUp)->Unit(benchmark::kMillisecond);

// One frame of the map at a scroll position along its length; the counters hold the draw
// calls of the last frame and the most draw calls and quads of any of the positions.
void scrolledFrames(benchmark::State& state, ze::Backend backend)
{
    ze::Scene* scene = prepare(backend);
    if (!ze::Director::getInstance()->getOpenGLView()->isOpenGLReady() && backend != ze::Backend::None) {
        state.SkipWithError("no offscreen GL here");
        return;
    }
    MapScene* map = MapScene::create();
    scene->addChild(map, 0, MapScene::kLayerTag);
    ze::Director* director = ze::Director::getInstance();
    director->mainLoop(kFrame);
    ze::ui::ScrollView* scroll = map->getScrollView();
    const float lowest = scroll->getMinContainerPosition().y;
    unsigned drawCalls = 0, most = 0, mostQuads = 0;
    int position = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scroll->setInnerContainerPosition(ze::Vec2(0, lowest * static_cast<float>(position % 41) / 40));
        ++position;
        state.ResumeTiming();
        director->mainLoop(kFrame);
        state.PauseTiming();
        drawCalls = director->getRenderer()->getDrawCallCount();
        most = std::max(most, drawCalls);
        mostQuads = std::max(mostQuads, director->getRenderer()->getQuadCount());
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["most_draw_calls"] = most;
    state.counters["most_quads"] = mostQuads;
}

void BM_ScrolledMapFrame(benchmark::State& state) { scrolledFrames(state, ze::Backend::None); }
BENCHMARK(BM_ScrolledMapFrame)->Unit(benchmark::kMicrosecond);

void BM_ScrolledMapFrameOffscreen(benchmark::State& state) { scrolledFrames(state, ze::Backend::Offscreen); }
BENCHMARK(BM_ScrolledMapFrameOffscreen)->Unit(benchmark::kMicrosecond);

}  // namespace
