// A headless run draws only the frames its screenshots read; the pictures must be the ones a
// run drawing every frame takes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A bot play of level 5 for 3 s of game time with screenshots during it and one asked for after
// its end (taken of the last frame), into dir/prefix-*.png.
void runPlay(const fs::path& dir, const std::string& prefix, const std::string& extra)
{
    const fs::path data = dir / (prefix + "-data");
    fs::remove_all(data);
    std::string command = std::string(ZESTREL_BINARY) + " --headless --play level=5 --autoplay --seed 4 --run-for 3" +
                          " --data-dir " + data.string() + " " + extra;
    for (const char* at : {"0.5", "1.9", "3", "8"})
        command += std::string(" --screenshot ") + at + "=" + (dir / (prefix + "-" + at + ".png")).string();
    command += " > " + (dir / (prefix + ".log")).string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

}  // namespace

TEST(HeadlessDrawing, ScreenshotsMatchARunThatDrawsEveryFrame)
{
    const fs::path dir = fs::temp_directory_path() / ("zestrel-headless-drawing-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    runPlay(dir, "demand", "");
    runPlay(dir, "every", "--draw-every-frame");
    for (const char* at : {"0.5", "1.9", "3", "8"}) {
        SCOPED_TRACE(at);
        const std::string drawnOnDemand = contents(dir / (std::string("demand-") + at + ".png"));
        ASSERT_FALSE(drawnOnDemand.empty());
        EXPECT_TRUE(drawnOnDemand == contents(dir / (std::string("every-") + at + ".png")));
    }
    EXPECT_TRUE(contents(dir / "demand-3.png") == contents(dir / "demand-8.png")) << "after the end: the last frame";
    EXPECT_FALSE(contents(dir / "demand-0.5.png") == contents(dir / "demand-1.9.png"));
    fs::remove_all(dir);
}
