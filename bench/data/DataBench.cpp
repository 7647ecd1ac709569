#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Data/AllUserData.h"
#include "Data/ReadLevels.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace {

// A writable folder of its own on the machine's temporary disk, and the game's res/ folders.
struct BenchFolder {
    BenchFolder()
    {
        char pattern[] = "/tmp/ze-bench-XXXXXX";
        path = mkdtemp(pattern);
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setWritablePath(path);
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setSearchPaths({"res", "res/f_levels"});
        ze::UserDefault::getInstance()->reload(path);
        ze::Log::setQuiet(true);
    }
    ~BenchFolder() { std::filesystem::remove_all(path); }
    std::string path;
};

// Every field written and the store flushed to disk (temporary file, fsync, renames, folder fsync).
void BM_SaveData(benchmark::State& state)
{
    BenchFolder folder;
    AllUserData profile;
    profile.loadData();
    for (auto _ : state) {
        profile.setGoldCount(profile.getGoldCount() + 1);
        if (!profile.saveData())
            state.SkipWithError("the store could not be written");
    }
}
BENCHMARK(BM_SaveData)->Unit(benchmark::kMillisecond);

// Reading levels.json and filling one window of 20 records, alternating windows so each
// iteration really reloads.
void BM_LoadLevelWindow(benchmark::State& state)
{
    BenchFolder folder;
    ReadLevels levels;
    int level = 1;
    for (auto _ : state) {
        levels.init(level);
        benchmark::DoNotOptimize(levels.records[0].id);
        level = level == 1 ? 141 : 1;
    }
    if (levels.records[0].id == 0)
        state.SkipWithError("levels.json was not found under " ZESTREL_RES_ROOT "/res/f_levels");
}
BENCHMARK(BM_LoadLevelWindow)->Unit(benchmark::kMillisecond);

}  // namespace
