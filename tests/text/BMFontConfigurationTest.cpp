/*
 * Checks the reader of text .fnt fonts, both from a string and from disk. One well-formed font
 * text feeds the tests: it is parsed as it stands, cut or edited into broken variants, given
 * Windows line endings, and written to a temporary folder for the cached loader. A broken input
 * must give a null font, and the parse cases also compare the error text. The parsed font is
 * handed to layoutText as well, so its metrics are checked through their use.
 */
#include "engine/text/BMFontConfiguration.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/text/TextLayout.h"

namespace ze {
namespace {

// The tests below cut and edit this text by searching for exact pieces of it, double spaces
// included, so a change of spacing or order here can break them. '1' and '7' sit on different
// pages, and 8364 is the euro sign, a code beyond ASCII.
const char* const kFont = R"(info face="Round Digits" size=32 bold=0 italic=0 charset="" unicode=1 padding=0,0,0,0 spacing=1,1
common lineHeight=36 base=29 scaleW=128 scaleH=64 pages=2 packed=0
page id=0 file="digits_0.png"
page id=1 file="digits_1.png"
chars count=4
char id=32   x=0   y=0  width=0  height=0  xoffset=0 yoffset=29 xadvance=9  page=0 chnl=15
char id=49   x=2   y=3  width=14 height=26 xoffset=1 yoffset=4  xadvance=16 page=0 chnl=15
char id=55   x=20  y=3  width=16 height=26 xoffset=0 yoffset=4  xadvance=17 page=1 chnl=15
char id=8364 x=40  y=3  width=18 height=26 xoffset=-1 yoffset=5 xadvance=18 page=1 chnl=15
kernings count=1
kerning first=49 second=55 amount=-2
)";

std::shared_ptr<BMFontConfiguration> parse(const std::string& text, std::string* error = nullptr)
{
    // Takes the message when the caller passes no string, so that the parser gets a valid pointer
    // either way.
    std::string ignored;
    return BMFontConfiguration::parse(text, "/fonts/", error ? error : &ignored);
}

TEST(BMFontConfiguration, ReadsMetricsPagesCharsAndKerning)
{
    std::string error;
    auto font = parse(kFont, &error);
    ASSERT_TRUE(font) << error;
    EXPECT_EQ(font->getFace(), "Round Digits");
    EXPECT_EQ(font->lineHeight(), 36);
    EXPECT_EQ(font->getBase(), 29);
    EXPECT_EQ(font->getPageSize(), Size(128, 64));
    EXPECT_EQ(font->getPageFiles(), (std::vector<std::string>{"/fonts/digits_0.png", "/fonts/digits_1.png"}));
    const BMFontChar* euro = font->findChar(U'€');
    ASSERT_TRUE(euro);
    EXPECT_EQ(euro->source, Rect(40, 3, 18, 26));
    EXPECT_EQ(euro->page, 1);
    EXPECT_EQ(euro->metrics.xOffset, -1);
    // Kerning belongs to the ordered pair: '1' then '7' is listed, '7' then '1' is not and gives
    // 0.
    EXPECT_EQ(font->kerning(U'1', U'7'), -2);
    EXPECT_EQ(font->kerning(U'7', U'1'), 0);
    EXPECT_FALSE(font->findChar(U'2'));

    // The font drives the layout: "17" is 16 - 2 + 17 wide; the '7' box starts at its pen (14).
    TextLayout layout = layoutText(U"17", *font);
    EXPECT_EQ(layout.size, Size(31, 36));
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // Quads are measured upwards from the bottom of the text: line height 36, less yoffset 4, less
    // glyph height 26, puts the lower edge at 6.
    EXPECT_EQ(layout.glyphs[1].quad, Rect(14, 36 - 4 - 26, 16, 26));
}

TEST(BMFontConfiguration, RejectsMalformedAndTruncatedFilesNamingTheProblem)
{
    const std::string text = kFont;
    // Changes the first match only. The piece must occur in the font text: otherwise find gives
    // npos and replace throws std::out_of_range.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string out = text;
        out.replace(out.find(from), from.size(), to);
        return out;
    };
    struct Case {
        const char* name;
        std::string text;
        const char* problem;
    };
    // The cut texts keep their declared counts: stopping before char 55 leaves chars 32 and 49,
    // hence 4 declared and 2 found. The page=2 edit hits char 55, whose line ends just before char
    // 8364. In the case outside its page, 120 + 18 = 138 exceeds the page width of 128.
    const Case cases[] = {
        {"empty", "", "no common line"},
        {"cut after the second char", text.substr(0, text.find("char id=55")), "truncated: 4 chars declared, 2 found"},
        {"cut inside a char line", text.substr(0, text.find("xadvance=17")), "char has no xadvance"},
        {"kerning lines missing", text.substr(0, text.find("kerning first")), "truncated: 1 kernings"},
        {"bad number", replaced("width=14", "width=1x4"), "bad width '1x4'"},
        {"missing page", replaced("page id=1 file=\"digits_1.png\"", ""), "page 1 is not given"},
        {"page out of range", replaced("page id=1", "page id=5"), "page id out of range"},
        {"char on an unknown page", replaced("page=1 chnl=15\nchar id=8364", "page=2 chnl=15\nchar id=8364"),
         "char page out of range"},
        {"char outside its page", replaced("x=40  y=3  width=18", "x=120 y=3  width=18"), "outside its page"},
        {"zero line height", replaced("lineHeight=36", "lineHeight=0"), "lineHeight"},
        {"unterminated quote", replaced("file=\"digits_0.png\"", "file=\"digits_0.png"), "unterminated quote"},
        {"page name leaving the folder", replaced("digits_0.png", "../../secret.png"), "leaves the font's folder"},
        {"absolute page name", replaced("digits_0.png", "/etc/passwd"), "leaves the font's folder"},
        {"char before common", std::string("char id=49 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n") + text,
         "char before common"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(parse(c.text, &error)) << c.name;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.name << ": " << error;
    }
}

TEST(BMFontConfiguration, AcceptsWindowsLineEndingsAndForeignLines)
{
    // Starts with the UTF-8 byte order mark; the loop then turns each \n into \r\n, and the last
    // line is of a kind the font text does not otherwise have. None of this may change the result.
    std::string text = "\xEF\xBB\xBF";
    for (char c : std::string(kFont)) text += c == '\n' ? std::string("\r\n") : std::string(1, c);
    text += "extension foo=1\r\n";
    auto font = parse(text);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getCharCount(), 4u);
    EXPECT_EQ(font->getPageFiles()[1], "/fonts/digits_1.png");
}

TEST(BMFontConfiguration, LoadResolvesPagesNextToTheFileAndLogsMissingFiles)
{
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("ze_text_" + std::to_string(::getpid()));
    fs::create_directories(dir / "f_font");
    std::ofstream(dir / "f_font" / "digits.fnt") << kFont;

    // The cache outlives a single test, so it is emptied first and the next load has to read the
    // file.
    BMFontConfiguration::purgeCache();
    auto font = BMFontConfiguration::load((dir / "f_font" / "digits.fnt").string());
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getPageFiles()[0], (dir / "f_font" / "digits_0.png").string());
    // Compares the shared pointers, not the contents: the second load must return the same object.
    EXPECT_EQ(BMFontConfiguration::load((dir / "f_font" / "digits.fnt").string()), font) << "cached";

    EXPECT_FALSE(BMFontConfiguration::load((dir / "nothing.fnt").string()));
    std::ofstream(dir / "broken.fnt") << "common lineHeight=3";
    EXPECT_FALSE(BMFontConfiguration::load((dir / "broken.fnt").string()));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace ze
