#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Board/Board.h"
#include "Scene/GameBox.h"
#include "Tools/BoardText.h"
#include "Tools/ScreenBoardText.h"
#include "Tools/RecordingBoardScene.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"

namespace {

// A board with no run and no move.
const std::vector<std::string> kNoMove = {
    "1 2 3 1 2 3 1 2", "4 5 6 4 5 6 4 5", "2 3 1 2 3 1 2 3", "5 6 4 5 6 4 5 6", "3 1 2 3 1 2 3 1",
    "6 4 5 6 4 5 6 4", "1 2 3 1 2 3 1 2", "4 5 6 4 5 6 4 5", "2 3 1 2 3 1 2 3",
};

// The same with a row of three and an L of five (and a move near the top).
const std::vector<std::string> kMatches = {
    "1 2 3 1 2 3 1 2", "4 5 7 7 6 7 4 5", "2 3 1 2 3 1 2 3", "5 6 4 5 6 4 5 6", "3 1 2 3 7 7 7 1",
    "6 4 5 6 4 7 6 4", "1 7 7 7 2 7 1 2", "4 5 6 4 5 6 4 5", "2 3 1 2 7 1 2 3",
};

// The no-move board with one move in its top rows, so that the search visits nearly every cell.
std::vector<std::string> moveNearTheTop()
{
    std::vector<std::string> rows = kNoMove;
    rows[0] = "1 2 7 1 7 3 1 2";
    rows[1] = "4 5 6 7 6 4 4 5";
    return rows;
}

struct Bench {
    Bench()
    {
        ze::Log::setQuiet(true);
        session().curMode = 0;
        session().curLevel = 10;
        PublicApi::GetInstance()->getUserData()->setIsFirstPlayer_mapGame(1000);
        box = ze::RefPtr<GameBox>(new GameBox(8, 9));
        box->release();
        box->scene = &scene;
        box->setLock(true);
    }

    void load(const std::vector<std::string>& rows)
    {
        std::vector<BoardCell> cells;
        std::string error;
        BoardText::parse(rows, 8, 9, cells, error);
        ScreenBoardText::load(*box, cells);
    }

    RecordingBoardScene scene;
    ze::RefPtr<GameBox> box;
};

std::vector<BoardCell> cellsOf(const std::vector<std::string>& rows)
{
    std::vector<BoardCell> cells;
    std::string error;
    BoardText::parse(rows, 8, 9, cells, error);
    return cells;
}

// One operation of the board's rules, alone, that leaves the board as it was, run over and over.
void runOnBoard(benchmark::State& state, bool (Board::*operation)(), const std::vector<std::string>& rows)
{
    Board board(8, 9);
    BoardText::load(board, cellsOf(rows));
    for (auto _ : state)
        benchmark::DoNotOptimize((board.*operation)());
}
BENCHMARK_CAPTURE(runOnBoard, CheckWithoutMatch, &Board::check, kNoMove);
BENCHMARK_CAPTURE(runOnBoard, FindHintWithoutMove, &Board::findHint, kNoMove);
BENCHMARK_CAPTURE(runOnBoard, FindHintWithMoveNearTheTop, &Board::findHint, moveNearTheTop());

// The rules' scan, group handling and removal of two groups, the board restored between runs.
void BM_CheckWithMatches(benchmark::State& state)
{
    const std::vector<BoardCell> cells = cellsOf(kMatches);
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(1));
    Board board(8, 9);
    for (auto _ : state) {
        board.cells() = cells;
        benchmark::DoNotOptimize(board.check());
    }
}
BENCHMARK(BM_CheckWithMatches);

// A whole cascade with sprites and falls: scan, let the removed sprites leave, refill, land
// every fall, scan again, until nothing more is removed.
void BM_CascadeUntilSettled(benchmark::State& state)
{
    Bench b;
    ze::ActionManager* actions = ze::Director::getInstance()->getActionManager();
    ze::Random::setSource(std::make_unique<ze::SeededRandom>(42));
    int rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ze::AutoreleasePool pool;
        b.scene.getSceneNode()->removeAllChildren();
        b.load(kMatches);
        b.scene.clearEvents();
        state.ResumeTiming();
        while (b.box->check()) {
            actions->update(0.31f);
            b.box->repair();
            actions->update(1.0f);
            ++rounds;
        }
    }
    state.counters["refills"] = benchmark::Counter(rounds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CascadeUntilSettled);

}  // namespace
