#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GameScene.h"
#include "Scene/PlayLauncher.h"
#include "Tools/AutoPlayer.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace {

constexpr float kFrame = 1.0f / 60;

// A fresh profile in a temporary folder, the none back-end at 540 × 960, and a started play.
GameScene* startPlay(long seed)
{
    static const std::string dataDir = [] {
        namespace fs = std::filesystem;
        fs::path dir = fs::temp_directory_path() / ("zestrel-play-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        ze::Log::setQuiet(true);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setWritablePath(dir.string());
        addGameSearchPaths();
        ze::Director* director = ze::Director::getInstance();
        director->setOpenGLView(ze::GLView::create(ze::Backend::None, "bench", ze::Size(540, 960)));
        director->getOpenGLView()->setDesignResolutionSize(540, 960, ze::ResolutionPolicy::ShowAll);
        return dir.string();
    }();
    // Every play starts from a new player's profile and both random sources at the seed.
    std::filesystem::remove(dataDir + "/UserDefault.json");
    std::filesystem::remove(dataDir + "/UserDefault.json.bak");
    ze::UserDefault::getInstance()->reload(dataDir);
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(static_cast<uint64_t>(seed)));
    ze::CRandom::setFixedSeed(seed);
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    profile->initData();
    profile->setIsFirstPlayer_mapGame(3);
    profile->setHistoryLevel(10);
    for (int key = 0; key < AllUserData::kPropCount; ++key)
        profile->allProps[key] = 3;

    GameScene* scene = runPlayScene({PlayRequest::Level, 5});
    ze::Director::getInstance()->mainLoop(0);
    return scene;
}

void frames(int n)
{
    for (int i = 0; i < n; ++i)
        ze::Director::getInstance()->mainLoop(kFrame);
}

// Fill: the area the frame's quads cover over the screen's (2: every pixel blended twice).
double fill(const ze::Renderer& renderer)
{
    const ze::Size& design = renderer.getDesignSize();
    return renderer.getQuadArea() / (design.width * design.height);
}

// Every third cell of the settled board becomes a combo tile: firing them all clears nearly the
// whole board.
void makeCascade(GameBox& box)
{
    for (int i = 0; i < box.cols * box.rows; i += 3)
        box.tileAt(i % box.cols, i / box.cols)->changeToComboTile(1 + (i / 3) % 4);
}

// One frame right after every combo of a full board has fired: removal bursts, line and area
// effects, floating scores and falling fruits, with the tree visit and batching.
void BM_CascadeFrame(benchmark::State& state)
{
    GameScene* scene = startPlay(3);
    scene->setGiftBagState(1);
    scene->box()->gateGoalShown = true;
    scene->box()->isStarted = true;
    // The play must outlast every iteration: a goal that is never met and a clock held at the start.
    for (int* goal : session().goalValue)
        goal[1] = 1 << 30;
    frames(120);
    unsigned drawCalls = 0, mostDrawCalls = 0, quads = 0, mostQuads = 0, transparentQuads = 0, mostTransparentQuads = 0;
    double mostFill = 0;
    int bursts = 0;
    for (auto _ : state) {
        state.PauseTiming();
        scene->box()->clock.elapsed = 0;
        makeCascade(*scene->box());
        scene->setEffectCount(0);
        scene->box()->useAllCombo();
        bursts = scene->getEffectCount();
        frames(12);  // the bursts and scores are under way and the fruits are falling
        state.ResumeTiming();
        ze::Director::getInstance()->mainLoop(kFrame);
        state.PauseTiming();
        const ze::Renderer* renderer = ze::Director::getInstance()->getRenderer();
        drawCalls = renderer->getDrawCallCount();
        mostDrawCalls = std::max(mostDrawCalls, drawCalls);
        quads = renderer->getQuadCount();
        mostQuads = std::max(mostQuads, quads);
        transparentQuads = renderer->getTransparentQuadCount();
        mostTransparentQuads = std::max(mostTransparentQuads, transparentQuads);
        mostFill = std::max(mostFill, fill(*renderer));
        frames(150);  // let the board settle before the next cascade
        state.ResumeTiming();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["most_draw_calls"] = mostDrawCalls;  // the worst of all the measured frames
    state.counters["quads"] = quads;
    state.counters["most_quads"] = mostQuads;
    state.counters["transparent_quads"] = transparentQuads;
    state.counters["most_transparent_quads"] = mostTransparentQuads;
    state.counters["most_fill"] = mostFill;
    state.counters["bursts"] = bursts;
}
BENCHMARK(BM_CascadeFrame)->Unit(benchmark::kMicrosecond);

// The renderer's figures over the frames of a play: the heaviest frame and the mean.
struct FrameFigures {
    unsigned frames = 0, mostQuads = 0, mostTransparentQuads = 0, mostDrawCalls = 0;
    double quads = 0, drawCalls = 0, fills = 0, mostFill = 0;

    void add(const ze::Renderer& renderer)
    {
        ++frames;
        fills += fill(renderer);
        mostFill = std::max(mostFill, fill(renderer));
        mostQuads = std::max(mostQuads, renderer.getQuadCount());
        mostTransparentQuads = std::max(mostTransparentQuads, renderer.getTransparentQuadCount());
        mostDrawCalls = std::max(mostDrawCalls, renderer.getDrawCallCount());
        quads += renderer.getQuadCount();
        drawCalls += renderer.getDrawCallCount();
    }
    void report(benchmark::State& state) const
    {
        state.counters["most_quads"] = mostQuads;
        state.counters["mean_quads"] = frames ? quads / frames : 0;
        state.counters["most_transparent_quads"] = mostTransparentQuads;
        state.counters["most_draw_calls"] = mostDrawCalls;
        state.counters["mean_draw_calls"] = frames ? drawCalls / frames : 0;
        state.counters["most_fill"] = mostFill;
        state.counters["mean_fill"] = frames ? fills / frames : 0;
    }
};

// A whole play of level 5 played by the bot, from the start banner to the end of the play (the
// bot then moves on and the play scene goes; it is held until its figures are read), with the
// renderer's figures of its frames.
void BM_AutoplayMinute(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        ze::RefPtr<GameScene> scene = startPlay(3);
        startAutoPlayer();
        FrameFigures figures;
        state.ResumeTiming();
        for (int i = 0; i < static_cast<int>(68 / kFrame) && !scene->box()->isGameOver; ++i) {
            frames(1);
            figures.add(*ze::Director::getInstance()->getRenderer());
        }
        state.PauseTiming();
        state.counters["score"] = session().curScore;
        state.counters["clock"] = scene->box()->clock.elapsed;
        figures.report(state);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AutoplayMinute)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
