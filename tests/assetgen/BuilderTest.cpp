// A recipe book with a baked animation built to files: the cells go into the sheet the recipe
// names, beside its pictures, and the animation file loads that sheet alone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Builder.h"
#include "Recipe.h"

namespace {

namespace fs = std::filesystem;

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class BakedBuild : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("assetgen_builder_" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "recipes");
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Writes the recipes and builds them; false when the build reports a failure.
    bool build(const std::string& recipes)
    {
        std::ofstream(m_dir / "recipes" / "t.rcp") << recipes;
        assetgen::RecipeBook book;
        if (!book.load((m_dir / "recipes").string()))
            return false;
        assetgen::Builder builder(book, out().string());
        return builder.build(2, true);
    }
    fs::path out() const { return m_dir / "out"; }

private:
    fs::path m_dir;
};

const char* const kPictures = "sheet t/t0.plist\n"
                              "pic sq.png 10 10\n  rect 0 0 10 10 fill=#ffffff\n"
                              "pic dot.png 6 6\n  circle 3 3 3 fill=#ffffff\n"
                              "end\n";
// An animation of those pictures, its movements and bake to follow.
const char* const kAnimation = "anim t/t.ExportJson\n  fps 30\n  armature t\n"
                               "  bone a frame=sq.png\n  bone glint frame=dot.png z=1\n";

std::string book(const std::string& movesAndBake)
{
    return std::string(kPictures) + kAnimation + movesAndBake;
}

TEST_F(BakedBuild, CellsJoinTheSheetOfTheKeptFrames)
{
    ASSERT_TRUE(build(book("  move go dur=2 color=#ff0000\n  key a 0 s=1\n  key a 2 s=2\n"
                           "  bake flip sheet=t/t0.plist keep=glint\n")));
    std::string plist = readText(out() / "t" / "t0.plist");
    for (const char* frame : {"sq.png", "dot.png", "t/flip00.png", "t/flip01.png", "t/flip02.png"})
        EXPECT_NE(plist.find(std::string("<key>") + frame + "</key>"), std::string::npos) << frame << "\n" << plist;
    EXPECT_EQ(plist.find("t/flip03.png"), std::string::npos) << "three frames, three cells";
    EXPECT_TRUE(fs::exists(out() / "t" / "t0.png"));
    std::string json = readText(out() / "t" / "t.ExportJson");
    EXPECT_NE(json.find("\"sheets\": [\"t/t0.plist\"]"), std::string::npos) << json;
    EXPECT_NE(json.find("{ \"name\": \"flip\""), std::string::npos) << json;
    EXPECT_NE(json.find("{ \"name\": \"glint\""), std::string::npos) << json;
    EXPECT_EQ(json.find("{ \"name\": \"a\""), std::string::npos) << "the baked bone is gone\n" << json;
    EXPECT_NE(json.find("\"color\": [255, 0, 0], \"display\": 2"), std::string::npos) << json;
}

// A sheet named only by a bake is made of the cells alone; the kept frame stays in its own.
TEST_F(BakedBuild, ASheetOfItsOwnHoldsTheCellsAlone)
{
    ASSERT_TRUE(build(book("  move go dur=1\n  key a 0 x=0\n  key a 1 x=0\n  bake flip sheet=t/cells.plist keep=glint\n")));
    std::string cells = readText(out() / "t" / "cells.plist");
    EXPECT_NE(cells.find("<key>t/flip00.png</key>"), std::string::npos) << cells;
    EXPECT_EQ(cells.find("sq.png"), std::string::npos) << cells;
    std::string json = readText(out() / "t" / "t.ExportJson");
    EXPECT_NE(json.find("\"sheets\": [\"t/cells.plist\", \"t/t0.plist\"]"), std::string::npos) << json;
}

TEST_F(BakedBuild, AFailedBakeFailsTheBuild)
{
    testing::internal::CaptureStderr();
    EXPECT_FALSE(build(book("  move go dur=1\n  bake flip sheet=t/t0.plist keep=nothing\n")));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("no bone 'nothing'"), std::string::npos);
}

}  // namespace
