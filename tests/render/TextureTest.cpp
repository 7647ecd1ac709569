// PNG files and the texture cache, synchronous and asynchronous.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"

using namespace ze;

namespace {

using TextureFixture = RenderFixture;

TEST_F(TextureFixture, PngRoundTripKeepsEveryPixel)
{
    std::vector<uint8_t> pixels;
    // Pixels go in row by row with x running fastest. The largest values are 160, 200, 6 and 255,
    // so no cast to uint8_t wraps, and each row has its own alpha, from 255 down to 95.
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 3; ++x)
            pixels.insert(pixels.end(), {uint8_t(x * 80), uint8_t(y * 50), uint8_t(x + y), uint8_t(255 - y * 40)});
    Image out;
    ASSERT_TRUE(out.initWithRawData(pixels.data(), 3, 5));
    ASSERT_TRUE(out.saveToFile(path("p.png")));
    Image in;
    ASSERT_TRUE(in.initWithImageFile(path("p.png")));
    ASSERT_EQ(in.getWidth(), 3);
    ASSERT_EQ(in.getHeight(), 5);
    EXPECT_EQ(std::vector<uint8_t>(in.getData(), in.getData() + in.getDataLength()), pixels);

    in.premultiplyAlpha();
    uint32_t p = in.getPixelRGBA(2, 4);  // (160, 200, 6, 95)
    // Red sits in the top byte and alpha in the lowest. The product is rounded to nearest: 160 *
    // 95 + 127 = 15327, and 15327 / 255 gives 60, while alpha stays 95.
    EXPECT_EQ(p >> 24, (160u * 95 + 127) / 255);
    EXPECT_EQ(p & 255, 95u);
}

TEST_F(TextureFixture, UnreadablePicturesGiveNull)
{
    writeFile("junk.png", "not a png at all");
    // Just the eight-byte PNG signature: the file starts like a PNG but ends before the header
    // chunk.
    writeFile("cut.png", std::string("\x89PNG\r\n\x1a\n", 8));
    Image image;
    EXPECT_FALSE(image.initWithImageFile(path("junk.png")));
    EXPECT_FALSE(image.saveToFile(path("empty.png")));  // nothing to write
    TextureCache cache;
    // Bare names are looked up below the scratch folder. A failed load gives null and leaves no
    // entry behind, so the count stays 0.
    for (const char* name : {"junk.png", "cut.png", "missing.png"})
        EXPECT_FALSE(cache.addImage(name)) << name;
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

// The explicit length matters: the picture holds zero bytes, the first right after the eight-byte
// signature, and a string made from the bare literal would stop there. Both sides are 0x7530,
// which is 30000.
TEST_F(TextureFixture, AHeaderClaimingAHugePictureIsRefusedBeforeAllocating)
{
    // A complete 57-byte PNG whose header says 30000 x 30000 (3.6 GB of pixels) and holds no data.
    const std::string huge(
        "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x75\x30\x00\x00\x75\x30"
        "\x08\x06\x00\x00\x00\x66\x27\xf8\xba\x00\x00\x00\x00\x49\x44\x41\x54\x35\xaf\x06\x1e\x00\x00\x00"
        "\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
        57);
    ASSERT_TRUE(ze::Log::setFile(path("log.txt")));
    Image image;
    EXPECT_FALSE(image.initWithImageData(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), "huge.png"));
    ze::Log::closeFile();
    EXPECT_FALSE(image.isValid());
    std::ifstream in(path("log.txt"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(log.find("huge.png\" claims 30000x30000 pixels"), std::string::npos) << log;
}

TEST_F(TextureFixture, SyncCacheSharesAndRemoves)
{
    writePng("a.png", 6, 4, Color4B(1, 2, 3, 4));
    TextureCache cache;
    Texture2D* a = cache.addImage("a.png");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getPixelsWide(), 6);
    EXPECT_EQ(cache.addImage(path("a.png")), a);  // same file, another name
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);

    a->retain();  // in use elsewhere: survives the sweep
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.getTextureForKey("a.png"), a);
    a->release();
    // The release leaves the cache as the last holder, so this sweep drops the texture, and the
    // old pointer must not be used from here on.
    cache.removeUnusedTextures();
    EXPECT_FALSE(cache.getTextureForKey("a.png"));

    Texture2D* again = cache.addImage("a.png");
    cache.removeTexture(again);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

TEST_F(TextureFixture, AsyncCallbacksRunOnTheMainThreadInOrder)
{
    writePng("a.png", 8, 8, Color4B(255, 0, 0, 255));
    writePng("b.png", 4, 2, Color4B(0, 255, 0, 255));
    TextureCache cache;
    std::vector<std::string> order;
    std::vector<Texture2D*> results;
    const std::thread::id mainThread = std::this_thread::get_id();
    // Builds the callback for one request. The tag is captured by value because the parameter ends
    // with the call to record, while the callback runs later.
    auto record = [&](const char* tag) {
        return [&, tag](Texture2D* texture) {
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            order.push_back(tag);
            results.push_back(texture);
        };
    };
    cache.addImageAsync("a.png", record("a1"));
    cache.addImageAsync("missing.png", record("missing"));
    cache.addImageAsync("b.png", record("b"));
    cache.addImageAsync("a.png", record("a2"));  // joins the load in flight
    EXPECT_TRUE(order.empty());  // nothing before processAsyncResults

    // Decoding takes real time, so frames are played until nothing is pending. The bound of 5000
    // rounds makes a load that never ends fail after some seconds instead of hanging the run.
    for (int frame = 0; frame < 5000 && cache.getPendingAsyncCount() > 0; ++frame) {
        cache.processAsyncResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Answers are grouped by load, in the order the loads were first asked for: a2 shares the load
    // of a1 and so comes before missing and b, though it was asked for last. The assertion also
    // guards the indexing of results below.
    ASSERT_EQ(order, (std::vector<std::string>{"a1", "a2", "missing", "b"}));
    EXPECT_TRUE(results[0]);
    EXPECT_EQ(results[0], results[1]);
    EXPECT_FALSE(results[2]);
    ASSERT_TRUE(results[3]);
    EXPECT_EQ(results[3]->getPixelsHigh(), 2);
    EXPECT_EQ(cache.addImage("a.png"), results[0]);

    // Already loaded: answered at the next call, with the same texture.
    Texture2D* cached = nullptr;
    cache.addImageAsync("a.png", [&](Texture2D* t) { cached = t; });
    EXPECT_FALSE(cached);
    cache.processAsyncResults();
    EXPECT_EQ(cached, results[0]);
}

TEST_F(TextureFixture, CallbackMayStartTheNextLoad)
{
    writePng("a.png", 2, 2, Color4B(9, 9, 9, 255));
    TextureCache cache;
    int done = 0;
    // The callback asks for the next load while processAsyncResults is still handing out answers,
    // and stops asking at the third call. It captures itself by reference, so chain has to outlive
    // the pending loads.
    std::function<void(Texture2D*)> chain = [&](Texture2D* t) {
        EXPECT_TRUE(t);
        if (++done < 3)
            cache.addImageAsync("a.png", chain);
    };
    cache.addImageAsync("a.png", chain);
    for (int frame = 0; frame < 5000 && done < 3; ++frame) {
        cache.processAsyncResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(done, 3);
}

// With waiting on (fixed-step runs) every load asked for is answered by the next call, so a
// load finishes on the same frame whatever the machine; a texture that was cached when asked
// for and removed before the answer is loaded again rather than left unanswered.
TEST_F(TextureFixture, WaitingAnswersEveryLoadOnTheNextCall)
{
    writePng("a.png", 8, 8, Color4B(255, 0, 0, 255));
    writePng("b.png", 4, 2, Color4B(0, 255, 0, 255));
    TextureCache cache;
    cache.setWaitForDecodes(true);
    Texture2D* cachedA = cache.addImage("a.png");
    ASSERT_TRUE(cachedA);
    std::vector<Texture2D*> answers;
    cache.addImageAsync("a.png", [&](Texture2D* t) { answers.push_back(t); });
    cache.addImageAsync("b.png", [&](Texture2D* t) { answers.push_back(t); });
    cache.addImageAsync("missing.png", [&](Texture2D* t) { answers.push_back(t); });
    // Takes the cached texture away between the request and its answer. cachedA may be freed here,
    // so the answer is checked by its width of 8 and not against that pointer.
    cache.removeTextureForKey(FileUtils::getInstance()->fullPathForFilename("a.png"));
    // A single call without a loop: with waiting on, it has to hold until b.png is decoded too.
    cache.processAsyncResults();
    ASSERT_EQ(answers.size(), 3u);
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0]->getPixelsWide(), 8);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->getPixelsHigh(), 2);
    EXPECT_FALSE(answers[2]);
    EXPECT_EQ(cache.getPendingAsyncCount(), 0u);
}

}  // namespace
