// Loading a 200-button layout, and one animation frame of 100 armatures of 20 bones.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/ui/CSLoader.h"

using namespace ze;

namespace {

// A scratch resource root with the files the benchmarks load.
class BenchFiles {
public:
    // The process id keeps two runs at the same time out of each other's folder. The resource root
    // is set on the shared FileUtils, so the benchmarks can load their files by bare name.
    BenchFiles() : m_dir(std::filesystem::temp_directory_path() / ("ze_bench_ui_" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        FileUtils::getInstance()->setResourceRoot(m_dir.string());
    }
    // Deletes the folder with all its files, so the object has to stay alive until the last load
    // from it is done.
    ~BenchFiles() { std::filesystem::remove_all(m_dir); }

    void write(const std::string& name, const std::string& text) const
    {
        // The temporary stream closes at the end of the statement, so the text is on disk before a
        // loader opens the file.
        std::ofstream(m_dir / name, std::ios::binary) << text;
    }

private:
    std::filesystem::path m_dir;
};

// 200 level buttons in a scroll view, each with a number label, as on the map.
std::string mapLayout()
{
    std::string text = R"({"size": [540, 960], "children": [
      {"kind": "Panel", "name": "Panel_main", "size": [540, 960], "children": [
        {"kind": "ScrollView", "name": "scroll", "size": [540, 960], "innerSize": [540, 14011], "children": [)";
    // Buttons step through five columns and climb 68 per button: gate7 sits at x = 60 + 2 * 100 =
    // 260, y = 100 + 7 * 68 = 576 and is labelled 8. The last one, at y = 13632, still lies within
    // the inner height of 14011.
    for (int i = 0; i < 200; ++i) {
        // JSON takes no trailing comma, so the separator goes before each button but the first.
        if (i)
            text += ",";
        text += R"({"kind": "Button", "name": "gate)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(60 + (i % 5) * 100) + ", " + std::to_string(100 + i * 68) +
                R"(], "size": [80, 80], "tag": )" + std::to_string(i) +
                R"(, "children": [{"kind": "Text", "name": "num", "text": ")" + std::to_string(i + 1) + R"("}]})";
    }
    return text + "]}]}]}";
}

// 20 bones, each with its own two-key track: every bone moves every frame.
std::string busyArmature()
{
    // The bones form one chain: bone0 has an empty parent and bone7 names bone6. Each track has
    // keys at frames 0, 30 and 60, and the last repeats the first, so the looping movement closes
    // without a jump.
    std::string bones, tracks;
    for (int b = 0; b < 20; ++b) {
        std::string name = "bone" + std::to_string(b);
        bones += std::string(b ? "," : "") + R"({"name": ")" + name + R"(", "parent": ")" +
                 (b ? "bone" + std::to_string(b - 1) : std::string()) + R"("})";
        tracks += std::string(b ? "," : "") + "\"" + name +
                  R"(": [{"frame": 0, "position": [0, 0], "rotation": 0, "opacity": 255},
                         {"frame": 30, "position": [10, 5], "rotation": 90, "opacity": 128, "tween": "sineEaseInOut"},
                         {"frame": 60, "position": [0, 0], "rotation": 0, "opacity": 255}])";
    }
    return R"({"armatures": [{"name": "busy", "bones": [)" + bones +
           R"(], "movements": [{"name": "wave", "loop": true, "tween": "quadEaseInOut", "bones": {)" + tracks + "}}]}]}";
}

void BM_LoadLayoutWith200Buttons(benchmark::State& state)
{
    BenchFiles files;
    files.write("map.csb", mapLayout());
    for (auto _ : state) {
        // A pool per iteration lets go of the objects autoreleased during that load, so trees do
        // not pile up over the run; their release is part of the measured time.
        AutoreleasePool pool;
        Node* root = ui::CSLoader::createNode("map.csb");
        benchmark::DoNotOptimize(root);
        if (!root)
            state.SkipWithError("layout did not load");
    }
}
BENCHMARK(BM_LoadLayoutWith200Buttons)->Unit(benchmark::kMillisecond);

void BM_Update100ArmaturesOf20Bones(benchmark::State& state)
{
    BenchFiles files;
    files.write("busy.ExportJson", busyArmature());
    // Registers the data under the name "busy", which has to happen before Armature::create looks
    // that name up.
    if (!ArmatureDataManager::getInstance()->addArmatureFileInfo("busy.ExportJson")) {
        state.SkipWithError("animation did not load");
        return;
    }
    // The RefPtrs hold the armatures for the whole benchmark, so creating them is not timed.
    std::vector<RefPtr<Armature>> armatures;
    for (int i = 0; i < 100; ++i) {
        Armature* armature = Armature::create("busy");
        armature->getAnimation()->play("wave");
        armatures.emplace_back(armature);
    }
    for (auto _ : state) {
        // One pass advances 100 × 20 = 2 000 bones by a sixtieth of a second. The movement loops,
        // so there is work left however many iterations are run.
        for (auto& armature : armatures)
            armature->update(1 / 60.f);
    }
    // The armatures go first, so that none is still alive when the manager holding their data is
    // destroyed.
    armatures.clear();
    ArmatureDataManager::destroyInstance();
}
BENCHMARK(BM_Update100ArmaturesOf20Bones)->Unit(benchmark::kMicrosecond);

}  // namespace
