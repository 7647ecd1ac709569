// Pictures decoded ahead on the texture cache's workers, then asked for by a load.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using namespace ze;

namespace {

using DecodeAheadFixture = RenderFixture;

// Calls processAsyncResults until every request has been answered.
void answerAll(TextureCache& cache)
{
    // The loop stops after 5000 rounds of at least a millisecond each, so a request that is never
    // answered shows up as a failed size check in the caller instead of a hung run.
    for (int frame = 0; frame < 5000 && cache.getPendingAsyncCount() > 0; ++frame) {
        cache.processAsyncResults();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs the same two pictures through five ways of asking, and expects the same textures from each.
// How far the workers have got when the load arrives must not change the result.
TEST_F(DecodeAheadFixture, ALoadOfAPictureDecodedAheadGetsItsTextureWhicheverWayItIsAsked)
{
    struct Case {
        const char* name;
        bool wait;  // the fixed-step mode of processAsyncResults
        bool async;
        bool letWorkersFinish;  // else asked at once, likely before any worker has started on it
    };
    const Case cases[] = {
        {"async, decoded", false, true, true},     {"async, at once", false, true, false},
        {"async, waiting", true, true, false},     {"sync, decoded", false, false, true},
        {"sync, at once", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The two sizes differ in both directions, 6 x 3 against 2 x 5, so textures handed to the
        // wrong request cannot pass the size checks below.
        writePng("a.png", 6, 3, Color4B(200, 100, 50, 255));
        writePng("b.png", 2, 5, Color4B(0, 0, 255, 255));
        // Each case needs its own cache, or the textures loaded by the case before would answer
        // without any decoding.
        TextureCache cache;
        cache.setWaitForDecodes(c.wait);
        for (const char* name : {"a.png", "b.png"})
            cache.decodeAhead(name);
        // Decoding ahead is not a request: it neither counts as pending nor makes a texture until
        // a load asks for the picture.
        EXPECT_EQ(cache.getPendingAsyncCount(), 0u);  // nothing is asked for yet
        EXPECT_EQ(cache.getTextureCount(), 0u);
        if (c.letWorkersFinish)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));

        std::vector<Texture2D*> textures;
        if (c.async) {
            // The pictures are asked for in the opposite order to their decoding, and textures[0]
            // is expected to be b.png, so answers must follow the order of the requests and not
            // that of the workers.
            for (const char* name : {"b.png", "a.png"})
                cache.addImageAsync(name, [&](Texture2D* t) { textures.push_back(t); });
            answerAll(cache);
        } else {
            for (const char* name : {"b.png", "a.png"})
                textures.push_back(cache.addImage(name));
        }
        // The size is asserted before any indexing, because answerAll may have given up with fewer
        // than two answers.
        ASSERT_EQ(textures.size(), 2u);
        ASSERT_TRUE(textures[0]);
        ASSERT_TRUE(textures[1]);
        EXPECT_EQ(textures[0]->getPixelsWide(), 2);
        EXPECT_EQ(textures[0]->getPixelsHigh(), 5);
        EXPECT_EQ(textures[1]->getPixelsWide(), 6);
        EXPECT_EQ(textures[1]->getPixelsHigh(), 3);
        EXPECT_EQ(cache.getTextureCount(), 2u);
        // Each picture gives one texture, however it was decoded.
        EXPECT_EQ(cache.addImage("a.png"), textures[1]);
    }
}

// A failed decode must still answer its load, with a null texture and exactly one callback, both
// for bytes that are no picture and for a file that does not exist.
TEST_F(DecodeAheadFixture, APictureThatDoesNotDecodeAheadFailsItsLoadOnce)
{
    writeFile("junk.png", "not a png at all");
    writePng("good.png", 2, 2, Color4B(1, 2, 3, 255));
    TextureCache cache;
    for (const char* name : {"junk.png", "missing.png", "good.png"})
        cache.decodeAhead(name);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));

    std::vector<Texture2D*> answers;
    int calls = 0;
    // The good picture comes last, so its texture also shows that the two failures before it do
    // not hold up the queue.
    for (const char* name : {"junk.png", "missing.png", "good.png"})
        cache.addImageAsync(name, [&](Texture2D* t) {
            ++calls;
            answers.push_back(t);
        });
    answerAll(cache);
    ASSERT_EQ(calls, 3);
    EXPECT_FALSE(answers[0]);
    EXPECT_FALSE(answers[1]);
    EXPECT_TRUE(answers[2]);

    // The same through a synchronous load.
    TextureCache other;
    other.decodeAhead("junk.png");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The synchronous path reports the same failure as a null return, and the failed picture
    // leaves no entry in the cache.
    EXPECT_FALSE(other.addImage("junk.png"));
    EXPECT_EQ(other.getTextureCount(), 0u);
}

TEST_F(DecodeAheadFixture, APictureLoadedOrAskedForIsNotDecodedAgain)
{
    writePng("a.png", 4, 4, Color4B(10, 20, 30, 255));
    writePng("b.png", 3, 3, Color4B(10, 20, 30, 255));
    TextureCache cache;
    Texture2D* loaded = cache.addImage("a.png");
    ASSERT_TRUE(loaded);
    cache.decodeAhead("a.png");
    std::vector<Texture2D*> answers;
    cache.addImageAsync("a.png", [&](Texture2D* t) { answers.push_back(t); });
    cache.addImageAsync("b.png", [&](Texture2D* t) { answers.push_back(t); });
    cache.decodeAhead("b.png");  // already on its way: joins nothing, asks for nothing
    // Both requests are pending, even the one for a.png, which is already loaded: its callback too
    // waits for processAsyncResults and does not run inside addImageAsync.
    EXPECT_EQ(cache.getPendingAsyncCount(), 2u);
    answerAll(cache);
    ASSERT_EQ(answers.size(), 2u);
    // The same pointer as the first load returned, so the decodeAhead in between did not replace
    // the texture.
    EXPECT_EQ(answers[0], loaded);
    ASSERT_TRUE(answers[1]);
    EXPECT_EQ(answers[1]->getPixelsWide(), 3);
    // b is loaded; asking for it once more is answered from the cache.
    cache.decodeAhead("b.png");
    cache.addImageAsync("b.png", [&](Texture2D* t) { answers.push_back(t); });
    // One call without waiting is enough here, since the texture is already in the cache and no
    // worker has to finish first.
    cache.processAsyncResults();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], answers[1]);
    EXPECT_EQ(cache.getTextureCount(), 2u);
}

}  // namespace
