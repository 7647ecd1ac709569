/*
 * Tests labels from the outside: size, glyph quads, log lines and finally rendered pixels. The
 * fixture writes small fonts and pictures to a folder and sends the log to a file there, so a test
 * can create a label, change it and then count what was logged. Bitmap font, character map and
 * system font labels are all read through the same glyph batch, which groups quads into runs by
 * texture. The last test draws a scene offscreen and reads the saved picture back.
 */
#include "engine/text/Label.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Image.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/LabelAtlas.h"

namespace ze {
namespace {

namespace fs = std::filesystem;

// A two-page digit font and a 40 × 20 character map with 10 × 10 cells, written to a temporary folder.
class LabelTest : public ::testing::Test {
protected:
    // The pictures and the font file must exist before a test creates a label, as creation reads
    // them.
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ze_label_" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        writePicture("digits_0.png", 64, 32);
        writePicture("digits_1.png", 64, 32);
        writePicture("charmap.png", 40, 20);
        write("digits.fnt", R"(info face="Digits" size=20
common lineHeight=24 base=19 scaleW=64 scaleH=32 pages=2
page id=0 file="digits_0.png"
page id=1 file="digits_1.png"
chars count=3
char id=49 x=0  y=0 width=8  height=16 xoffset=1 yoffset=3 xadvance=10 page=0
char id=50 x=10 y=0 width=10 height=16 xoffset=0 yoffset=3 xadvance=12 page=1
char id=32 x=0  y=0 width=0  height=0  xoffset=0 yoffset=0 xadvance=6  page=0
kernings count=1
kerning first=49 second=50 amount=-1
)");
        // The folder name depends only on the process, so tests run in one process use the same
        // font path; without the purge a font cached by an earlier test could be returned.
        BMFontConfiguration::purgeCache();
        m_logFile = (m_dir / "log.txt").string();
        ASSERT_TRUE(Log::setFile(m_logFile));
    }

    // The log file is closed before the folder that holds it is deleted.
    void TearDown() override
    {
        Log::closeFile();
        Director::destroyInstance();
        fs::remove_all(m_dir);
    }

    void write(const std::string& name, const std::string& text) { std::ofstream(m_dir / name) << text; }
    void writePicture(const std::string& name, int width, int height)
    {
        // All bytes are 255, which makes the picture opaque white, so a tinted glyph shows exactly
        // the tint colour.
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
        Image image;
        ASSERT_TRUE(image.initWithRawData(pixels.data(), width, height));
        ASSERT_TRUE(image.saveToFile((m_dir / name).string()));
    }
    std::string path(const std::string& name) const { return (m_dir / name).string(); }
    // Counts lines, not occurrences: a line holding the text twice counts once. It reads the file
    // while the log is still open.
    size_t logLinesWith(const std::string& text) const
    {
        std::ifstream in(m_logFile);
        size_t count = 0;
        for (std::string line; std::getline(in, line);) count += line.find(text) != std::string::npos;
        return count;
    }

    fs::path m_dir;
    std::string m_logFile;
};

TEST_F(LabelTest, BitmapFontLabelLaysOutGlyphQuadsPerPage)
{
    Label* label = Label::createWithBMFont(path("digits.fnt"), "12\n1");
    ASSERT_TRUE(label);
    EXPECT_STREQ(label->getTypeName(), "Label");
    EXPECT_EQ(label->getDisplayText(), std::optional<std::string>("12\n1"));
    EXPECT_EQ(label->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(label->getContentSize(), Size(21, 48));  // 10 - 1 + 12 wide, two lines of 24
    EXPECT_EQ(label->getStringNumLines(), 2);

    const GlyphBatch& batch = label->getGlyphBatch();
    // Run 0 holds both '1's from page 0 and run 1 the '2' from page 1, so the quad index counts
    // within a page and not along the string.
    ASSERT_EQ(batch.getRunCount(), 2u) << "one batch per page";
    EXPECT_EQ(batch.getQuadCount(), 3u);
    EXPECT_EQ(batch.getQuadRect(0, 0), Rect(1, 48 - 3 - 16, 8, 16));  // first '1'
    EXPECT_EQ(batch.getQuadRect(0, 1), Rect(1, 24 - 3 - 16, 8, 16));  // '1' on the second line
    EXPECT_EQ(batch.getQuadRect(1, 0), Rect(9, 48 - 3 - 16, 10, 16)); // '2' after the kerning

    label->setAlignment(TextHAlignment::RIGHT);
    // The second line is 10 wide in a text of 21, so it moves by 11; with the xoffset of 1 its
    // glyph starts at 12.
    EXPECT_EQ(label->getGlyphBatch().getQuadRect(0, 1), Rect(12, 5, 8, 16)) << "short line moves right";
    label->setString("2");
    EXPECT_EQ(label->getString(), "2");
    EXPECT_EQ(label->getContentSize(), Size(12, 24));
    // Once dimensions are set, the content size is the box and no longer the 12 × 24 of the text.
    label->setDimensions(50, 30);
    EXPECT_EQ(label->getContentSize(), Size(50, 30));
}

TEST_F(LabelTest, MissingCharactersAreSkippedAndLoggedOncePerLabel)
{
    Label* label = Label::createWithBMFont(path("digits.fnt"), "1x2");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getGlyphBatch().getQuadCount(), 2u);
    // 21 is 10 - 1 + 12: the kerning of '1' and '2' still applies across the skipped 'x'.
    EXPECT_EQ(label->getContentSize(), Size(21, 24)) << "the missing 'x' takes no room";
    label->setString("x1");
    label->setString("2x");
    // Three strings with an 'x' have been set by now, yet one line is expected; a new missing
    // character, 'y' below, gets its own line.
    EXPECT_EQ(logLinesWith("has no glyph for \"x\""), 1u);
    label->setString("y");
    EXPECT_EQ(logLinesWith("has no glyph for \"y\""), 1u);
    // With no glyph left the width is 0, but the line keeps its height of 24.
    EXPECT_EQ(label->getContentSize(), Size(0, 24));
}

TEST_F(LabelTest, BadFontFilesGiveNullWithALogLine)
{
    // The text stops inside its fifth line, after height, so xoffset is the first field found
    // missing.
    write("truncated.fnt", "info face=\"T\"\ncommon lineHeight=24 base=19 scaleW=64 scaleH=32 pages=1\n"
                           "page id=0 file=\"digits_0.png\"\nchars count=3\nchar id=49 x=0 y=0 width=8 height=16");
    // This file is well formed as a font; it fails because the picture its page names does not
    // exist.
    write("nopage.fnt", "common lineHeight=24 base=19 scaleW=64 scaleH=32 pages=1\npage id=0 file=\"gone.png\"\n"
                        "char id=49 x=0 y=0 width=8 height=16 xoffset=0 yoffset=0 xadvance=9\n");
    const std::pair<const char*, const char*> cases[] = {
        {"absent.fnt", "file not found"},
        {"truncated.fnt", "truncated.fnt': line 5: char has no xoffset"},
        {"nopage.fnt", "gone.png"},
    };
    for (auto [file, problem] : cases) {
        EXPECT_FALSE(Label::createWithBMFont(path(file), "1")) << file;
        EXPECT_GE(logLinesWith(problem), 1u) << file;
    }
    Label* label = Label::createWithBMFont(path("digits.fnt"), "1");
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->setBMFontFilePath(path("absent.fnt")));
    // The path must change only on success, so that it still matches the font in use.
    EXPECT_EQ(label->getBMFontFilePath(), path("digits.fnt")) << "a failed switch keeps the font";
}

TEST_F(LabelTest, AtlasLabelMapsCharactersToCells)
{
    // '0' is the character of the first cell; the others follow by character code, row by row.
    LabelAtlas* label = LabelAtlas::create("0437", path("charmap.png"), 10, 10, '0');
    ASSERT_TRUE(label);
    EXPECT_STREQ(label->getTypeName(), "LabelAtlas");
    EXPECT_EQ(label->getDisplayText(), std::optional<std::string>("0437"));
    EXPECT_EQ(label->getContentSize(), Size(40, 10));

    // 4 columns of 10 × 10 in 2 rows: '0'..'3' on top, '4'..'7' below, nothing from '8' on.
    const std::pair<char32_t, std::optional<Rect>> cells[] = {
        {U'0', Rect(0, 0, 10, 10)}, {U'3', Rect(30, 0, 10, 10)},  {U'4', Rect(0, 10, 10, 10)},
        {U'7', Rect(30, 10, 10, 10)}, {U'8', std::nullopt}, {U'/', std::nullopt},
    };
    // Cells are measured from the top of the picture, so '4', index 4 with 4 columns, is at column
    // 0, y 10. '8' would be index 8, past the last cell 7, and '/' comes just before '0'.
    for (auto [c, cell] : cells) EXPECT_EQ(label->getAtlasFont().cellFor(c), cell) << char(c);
    EXPECT_EQ(label->getGlyphBatch().getQuadRect(0, 2), Rect(20, 0, 10, 10));

    label->setString("98");
    EXPECT_EQ(label->getGlyphBatch().getQuadCount(), 0u);
    // Characters missing from the same string share one log line, in the order of the text.
    EXPECT_EQ(logLinesWith("has no glyph for \"98\""), 1u);

    EXPECT_FALSE(LabelAtlas::create("1", path("charmap.png"), 50, 10, '0')) << "cells wider than the picture";
    EXPECT_FALSE(LabelAtlas::create("1", path("nothing.png"), 10, 10, '0'));
}

TEST_F(LabelTest, SystemFontLabelRendersItsTextIntoOneTexture)
{
    Label* label = Label::createWithSystemFont("Zestrel", "Arial", 30);
    ASSERT_TRUE(label);
    const Size size = label->getContentSize();
    // Only loose lower bounds, as the exact size comes from the font's own metrics.
    EXPECT_GT(size.width, 60);
    EXPECT_GT(size.height, 30);
    const GlyphBatch& batch = label->getGlyphBatch();
    ASSERT_EQ(batch.getQuadCount(), 1u);
    // The whole text is a single quad that fills the label, unlike the one quad per glyph of the
    // bitmap labels.
    EXPECT_EQ(batch.getQuadRect(0, 0), Rect(Vec2(), size));
    EXPECT_EQ(batch.getRunTexture(0)->getContentSize(), size);

    label->enableOutline(Color4B(0, 0, 0, 255), 2);
    // An outline of 2 adds 2 on each side, hence 4 in both directions.
    EXPECT_EQ(label->getContentSize(), Size(size.width + 4, size.height + 4));
    label->setDimensions(90, 0);
    label->setString("one two three");
    // The width of 90 limits the text itself; the outline's 4 come on top.
    EXPECT_EQ(label->getContentSize().width, 90 + 4);
    EXPECT_EQ(label->getStringNumLines(), 3) << "each word wider than half the line";

    // A font file that does not open falls back to the default font.
    Label* fallback = Label::createWithTTF("Zestrel", "fonts/none.ttf", 30);
    ASSERT_TRUE(fallback);
    // size was taken before the outline and the wrap width were set, so it is the plain size at
    // 30. Equality shows that the "Arial" label and the fallback measure the text alike.
    EXPECT_EQ(fallback->getContentSize(), size);
    EXPECT_FALSE(Label::createWithTTF("x", FontFreeType::DEFAULT_FONT, -3));
}

// Every font the build ships parses, finds its pages and has the digits.
TEST_F(LabelTest, ShippedBitmapFontsLoad)
{
    const fs::path res = fs::path(ZESTREL_RES_ROOT) / "res";
    // The resources are generated by a separate step, so a tree without them skips the test and
    // does not fail it.
    if (!fs::exists(res)) GTEST_SKIP() << "no generated resources";
    int fonts = 0;
    for (const auto& entry : fs::recursive_directory_iterator(res)) {
        if (entry.path().extension() != ".fnt") continue;
        ++fonts;
        Label* label = Label::createWithBMFont(entry.path().string(), "0123456789");
        ASSERT_TRUE(label) << entry.path();
        // A character without a glyph gets no quad, so fewer than 10 means that a digit is
        // missing.
        EXPECT_EQ(label->getGlyphBatch().getQuadCount(), 10u) << entry.path();
    }
    // Without this, a folder holding no .fnt file would pass with nothing checked.
    EXPECT_GT(fonts, 0);
    EXPECT_EQ(logLinesWith("BMFont"), 0u) << "no font problem logged";
}

TEST_F(LabelTest, LabelsReachThePixelsOffscreen)
{
    GLView* view = GLView::create(Backend::Offscreen, "text", Size(540, 960));
    if (!view) GTEST_SKIP() << "no offscreen GL here";
    // The design size equals the view size, so one scene unit is one pixel and positions can be
    // looked up directly.
    view->setDesignResolutionSize(540, 960, ResolutionPolicy::ShowAll);
    Director* director = Director::getInstance();
    director->setOpenGLView(view);

    Scene* scene = Scene::create();
    // An opaque black background makes each untouched pixel read 0x000000FF.
    scene->addChild(LayerColor::create(Color4B(0, 0, 0, 255)));
    // "1" is 10 × 24 with its glyph at (1, 5) 8 × 16: centred on (100, 100) it covers x 96..104, y 93..109.
    Label* digit = Label::createWithBMFont(path("digits.fnt"), "1");
    ASSERT_TRUE(digit);
    digit->setPosition(100, 100);
    digit->setColor(Color3B(255, 0, 0));
    scene->addChild(digit);
    Label* text = Label::createWithSystemFont("HHHH", "", 60);
    ASSERT_TRUE(text);
    text->setPosition(270, 600);
    text->setTextColor(Color4B(0, 255, 0, 255));
    scene->addChild(text);
    director->runWithScene(scene);
    // One frame has to be drawn before the framebuffer is saved.
    director->mainLoop(1 / 60.f);
    ASSERT_TRUE(view->saveFramebufferPng(path("shot.png")));
    Image shot;
    ASSERT_TRUE(shot.initWithImageFile(path("shot.png")));

    // Picture rows count from the top and scene y from the bottom, so y 100 is row 859. The value
    // holds red in the highest byte and alpha in the lowest.
    auto at = [&](float x, float y) { return shot.getPixelRGBA(int(x), 960 - 1 - int(y)); };
    EXPECT_EQ(at(100, 100), 0xFF0000FFu) << "tinted glyph";
    EXPECT_EQ(at(94, 100), 0x000000FFu) << "left of the glyph";
    // y 111 is still inside the label, which spans 88..112, but above the glyph's top edge at 109.
    EXPECT_EQ(at(100, 111), 0x000000FFu) << "above the glyph";

    const Rect box = text->getBoundingBox();
    int green = 0, stray = 0;
    // The window surrounds the text centred on (270, 600) and leaves out the digit at (100, 100),
    // whose red would otherwise count as stray.
    for (int y = 560; y < 640; ++y)
        for (int x = 100; x < 440; ++x) {
            uint32_t p = at(float(x), float(y));
            bool inside = box.containsPoint(Vec2(float(x), float(y)));
            // Bits 16 to 23 are green and the top byte is red; the thresholds leave out the dim
            // pixels at the edges of the strokes.
            green += inside && (p >> 16 & 255) > 200 && (p >> 24) < 40;
            stray += !inside && p != 0x000000FFu;
        }
    EXPECT_GT(green, 800) << "four filled H strokes";
    EXPECT_EQ(stray, 0) << "nothing outside the label's box";
}

}  // namespace
}  // namespace ze
