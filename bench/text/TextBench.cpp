/*
 * Times the text engine one stage at a time: parsing a BMFont description, laying out a short
 * number and a wrapped paragraph, and rasterizing a line with a system font. The bitmap-font
 * benchmarks share the description asciiFont() builds in memory. Building or fetching the font
 * stays outside the timed loops, so each figure covers its own stage; only the parsing benchmark
 * times the parse itself.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "engine/text/BMFontConfiguration.h"
#include "engine/text/FontFreeType.h"
#include "engine/text/TextRasterizer.h"
#include "engine/text/Utf8.h"

namespace {

// A printable-ASCII font on a 512 × 512 page with a kerning pair for every digit pair.
std::string asciiFont()
{
    std::string text = "info face=\"Bench\" size=32\ncommon lineHeight=36 base=29 scaleW=512 scaleH=512 pages=1\n"
                       "page id=0 file=\"bench.png\"\nchars count=95\n";
    // Codes 32 to 126 give the 95 glyphs announced above, in cells of 30 × 34, 16 to a row. 'A' is
    // 65, so i is 33 and its cell starts at x=30, y=68.
    for (int c = 32; c < 127; ++c) {
        int i = c - 32;
        text += "char id=" + std::to_string(c) + " x=" + std::to_string(i % 16 * 30) + " y=" +
                std::to_string(i / 16 * 34) + " width=24 height=30 xoffset=1 yoffset=3 xadvance=26 page=0 chnl=15\n";
    }
    text += "kernings count=100\n";
    // '0' + a is an int, so the character code is written: the pair "01" becomes first=48
    // second=49. Ten by ten digits match the count of 100.
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            text += "kerning first=" + std::to_string('0' + a) + " second=" + std::to_string('0' + b) + " amount=-1\n";
    return text;
}

void BM_ParseBMFont(benchmark::State& state)
{
    const std::string text = asciiFont();
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(ze::BMFontConfiguration::parse(text, "/", &error));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseBMFont);

// A score label changing every frame: decoding and laying out a number.
void BM_LayoutScore(benchmark::State& state)
{
    std::string error;
    auto font = ze::BMFontConfiguration::parse(asciiFont(), "/", &error);
    int score = 0;
    for (auto _ : state) {
        // The step changes the digits between iterations (37, 74, 111), so successive passes do
        // not lay out the same text.
        score += 37;
        benchmark::DoNotOptimize(ze::layoutText(ze::decodeUtf8(std::to_string(score)), *font));
    }
}
BENCHMARK(BM_LayoutScore);

void BM_LayoutWrappedParagraph(benchmark::State& state)
{
    std::string error;
    auto font = ze::BMFontConfiguration::parse(asciiFont(), "/", &error);
    const std::u32string text = ze::decodeUtf8(
        "This name is already taken. Please choose another one of eight to twelve letters and digits, "
        "then tap the button again to start playing.");
    for (auto _ : state)
        benchmark::DoNotOptimize(
            ze::layoutText(text, *font, {.hAlignment = ze::TextHAlignment::CENTER, .width = 400}));
}
BENCHMARK(BM_LayoutWrappedParagraph);

// Rendering a system-font text into its picture, plain and with an outline of range(0) pixels.
void BM_RasterizeSystemFont(benchmark::State& state)
{
    auto font = ze::FontFreeType::getFont("", 32);
    // SkipWithError does not leave the function; without the return the loop below would
    // dereference the null font.
    if (!font) {
        state.SkipWithError("no font");
        return;
    }
    const std::u32string text = ze::decodeUtf8("Level 128 complete!");
    ze::TextStyle style;
    style.outlineSize = int(state.range(0));
    for (auto _ : state) benchmark::DoNotOptimize(ze::rasterizeText(text, *font, style));
}
BENCHMARK(BM_RasterizeSystemFont)->Arg(0)->Arg(2);

}  // namespace
