#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "Scene/BoxTile.h"
#include "Scene/ScriptedLayout.h"
#include "engine/render/Image.h"

namespace {

struct Rgb {
    double r = 0, g = 0, b = 0;
    double distance(const Rgb& o) const { return std::sqrt((r - o.r) * (r - o.r) + (g - o.g) * (g - o.g) + (b - o.b) * (b - o.b)); }
};

// The mean colour of a square of pixels around a design point (design = frame pixels at 540 × 960).
Rgb meanAround(const ze::Image& image, ze::Vec2 centre, int half)
{
    Rgb sum;
    int n = 0;
    int cx = static_cast<int>(std::lround(centre.x));
    int cy = image.getHeight() - static_cast<int>(std::lround(centre.y));  // the PNG's rows run downwards
    for (int y = cy - half; y <= cy + half; ++y) {
        for (int x = cx - half; x <= cx + half; ++x) {
            uint32_t p = image.getPixelRGBA(x, y);
            sum.r += (p >> 24) & 0xff;
            sum.g += (p >> 16) & 0xff;
            sum.b += (p >> 8) & 0xff;
            ++n;
        }
    }
    return {sum.r / n, sum.g / n, sum.b / n};
}

}  // namespace

// A new player's first play, level 1, is dealt from the first tutorial layout: once the first
// fill has landed (after the goal banner has dropped out, before the ready banner), every cell
// shows its fruit at the cell's centre, equal fruits look alike and the seven fruits look different.
TEST(FirstScene, ShowsTheTutorialLayoutAtTheCellCentres)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("zestrel-first-scene-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path shot = dir / "first.png";
    std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --play level=1 --run-for 2.0 --data-dir " + (dir / "data").string() +
                          " --screenshot 1.97=" + shot.string() + " > " + (dir / "log.txt").string() + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    ze::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot.string()));
    ASSERT_EQ(image.getWidth(), 540);
    ASSERT_EQ(image.getHeight(), 960);

    std::array<std::vector<Rgb>, 8> byKind;
    for (int row = 0; row < ScriptedLayout::kRows; ++row)
        for (int col = 0; col < ScriptedLayout::kCols; ++col)
            byKind[ScriptedLayout::kindAt(ScriptedLayout::A, col, row)].push_back(
                meanAround(image, BoxTile::centreOf(col, row), 12));

    std::array<Rgb, 8> typical;
    for (int kind = 1; kind <= 7; ++kind) {
        ASSERT_FALSE(byKind[kind].empty()) << "layout A holds every fruit";
        typical[kind] = byKind[kind].front();
        for (const Rgb& c : byKind[kind])
            EXPECT_LT(c.distance(typical[kind]), 12.0) << "fruit " << kind << " differs between its cells";
    }
    for (int a = 1; a <= 7; ++a)
        for (int b = a + 1; b <= 7; ++b)
            EXPECT_GT(typical[a].distance(typical[b]), 20.0) << "fruits " << a << " and " << b << " look alike";
    fs::remove_all(dir);
}
