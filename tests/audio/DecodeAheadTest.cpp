#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "AudioFixture.h"
#include "engine/base/Scheduler.h"

namespace ze {
namespace {

// Sounds asked for ahead, decoded on the engine's worker. Played before its decode is taken, a
// sound plays at once (the worker's result, or the main thread's own decode of it); the frames
// take the rest in the order asked. On the device (false) or in game time (true).
class DecodeAheadTest : public test::AudioFixture, public ::testing::WithParamInterface<bool> {
protected:
    DecodeAheadTest() : AudioFixture(GetParam()) {}

    void SetUp() override
    {
        AudioFixture::SetUp();
        m_frames = new Scheduler();
        audio->setScheduler(m_frames);
        m_frames->release();  // the engine holds it
    }

    // count three-second tones, long00.wav..., their names in order.
    std::vector<std::string> writeTones(int count)
    {
        std::vector<std::string> names;
        for (int i = 0; i < count; ++i) {
            names.push_back("long" + std::to_string(100 + i).substr(1) + ".wav");
            EXPECT_TRUE(test::writeSquareWav(m_folder->file(names.back()), 3.0));
        }
        return names;
    }

    // Runs frames until every decode asked for is taken: one is enough in game time.
    void runFramesUntilTaken()
    {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        do {
            m_frames->update(1.0f / 60);
            if (audio->usesGameTime())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (audio->getPendingDecodeCount() > 0 && std::chrono::steady_clock::now() < limit);
        EXPECT_EQ(audio->getPendingDecodeCount(), 0u);
    }

    size_t count(const std::string& text) const
    {
        const std::string log = m_folder->logText();
        size_t found = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++found;
        return found;
    }

    Scheduler* m_frames = nullptr;
};

TEST_P(DecodeAheadTest, FramesTakeDecodesInTheOrderAskedAndLogEachBrokenFileOnce)
{
    ASSERT_TRUE(test::writeBytes(m_folder->file("garbage.wav"), std::vector<uint8_t>(4096, 0x5a)));
    ASSERT_TRUE(test::writeBytes(m_folder->file("empty.ogg"), {}));
    ASSERT_TRUE(test::writeBytes(m_folder->file("cut.mp3"), {'I', 'D', '3', 3, 0, 0, 0, 0, 0}));
    const std::vector<std::string> tones = writeTones(6);
    const struct {
        std::string name;
        bool music;
        bool plays;
    } asked[] = {
        {tones[0], false, true}, {"garbage.wav", false, false}, {tones[1], false, true}, {tones[2], true, true},
        {"empty.ogg", false, false}, {tones[3], false, true}, {"cut.mp3", true, false}, {tones[4], false, true},
        {tones[5], false, true},
    };
    for (const auto& sound : asked)
        EXPECT_TRUE(sound.music ? audio->preloadBackgroundMusicAsync(sound.name) : audio->preloadEffectAsync(sound.name))
            << sound.name;
    EXPECT_FALSE(audio->preloadEffectAsync("missing.wav"));
    EXPECT_EQ(count("\"missing.wav\" not found"), 1u) << "a missing file is known when it is asked for";

    runFramesUntilTaken();
    const std::string log = m_folder->logText();
    size_t previous = 0;
    for (const char* broken : {"\"garbage.wav\"", "\"empty.ogg\"", "\"cut.mp3\""}) {
        EXPECT_EQ(count(broken), 1u) << broken << " in\n" << log;
        const size_t at = log.find(broken);
        EXPECT_GT(at, previous) << broken << " is logged out of the order asked:\n" << log;
        previous = at;
    }
    for (const auto& sound : asked) {
        SCOPED_TRACE(sound.name);
        if (sound.music) {
            audio->playBackgroundMusic(sound.name, true);
            EXPECT_EQ(audio->isBackgroundMusicPlaying(), sound.plays);
            audio->stopBackgroundMusic();
        } else {
            EXPECT_EQ(audio->isEffectCached(sound.name), sound.plays);
            EXPECT_EQ(audio->playEffect(sound.name) > 0, sound.plays);
        }
    }
    EXPECT_EQ(count("cannot decode"), 3u) << "a broken file is not reported again when played:\n" << log;
}

TEST_P(DecodeAheadTest, ASoundPlayedBeforeItsDecodeIsTakenPlaysOnceAtOnce)
{
    const std::vector<std::string> tones = writeTones(40);
    for (const std::string& tone : tones)
        ASSERT_TRUE(audio->preloadEffectAsync(tone));
    // The last is still queued, the first most likely decoded or under way, the middle either.
    const std::string early[] = {tones.back(), tones.front(), tones[20]};
    std::vector<int> ids;
    for (const std::string& tone : early) {
        ids.push_back(audio->playEffect(tone, true));
        ASSERT_GT(ids.back(), 0) << tone;
        EXPECT_EQ(audio->getEffectState(ids.back()), EffectState::Playing) << tone;
        EXPECT_TRUE(audio->isEffectCached(tone)) << tone;
    }
    runFramesUntilTaken();
    for (const std::string& tone : tones)
        EXPECT_TRUE(audio->isEffectCached(tone)) << tone;

    // Each early play holds one channel: a second play of it (when its decode came in) would
    // hold another.
    int others = 0;
    while (others < 200 && audio->playEffect("blip.wav", true) > 0)
        ++others;
    EXPECT_EQ(others, 128 - 3);
    for (int id : ids)
        EXPECT_EQ(audio->getEffectState(id), EffectState::Playing);
    EXPECT_EQ(count("cannot decode"), 0u);
}

TEST_P(DecodeAheadTest, UnloadingDropsTheDecodesUnderWay)
{
    const std::vector<std::string> tones = writeTones(30);
    for (const std::string& tone : tones)
        ASSERT_TRUE(audio->preloadEffectAsync(tone));
    ASSERT_TRUE(audio->preloadBackgroundMusicAsync("tune.wav"));
    audio->unloadEffect(tones.back());
    audio->unloadEffect(tones.front());
    audio->stopBackgroundMusic(true);
    EXPECT_EQ(audio->getPendingDecodeCount(), tones.size() - 2);
    audio->uncacheAll();
    EXPECT_EQ(audio->getPendingDecodeCount(), 0u);
    // Nothing the worker was on comes back after it was unloaded.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    m_frames->update(1.0f / 60);
    for (const std::string& tone : tones)
        EXPECT_FALSE(audio->isEffectCached(tone)) << tone;
    EXPECT_GT(audio->playEffect(tones[3]), 0) << "an unloaded effect decodes again when played";
}

// Under the sanitizers: the decodes under way and those made but not taken are freed, and the
// worker is joined, before the device closes.
TEST_P(DecodeAheadTest, ShuttingDownWithDecodesPendingIsClean)
{
    const std::vector<std::string> tones = writeTones(30);
    for (const std::string& tone : tones)
        ASSERT_TRUE(audio->preloadEffectAsync(tone));
    ASSERT_TRUE(audio->preloadBackgroundMusicAsync("tune.wav"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    AudioEngine::destroyInstance();

    audio = AudioEngine::getInstance();
    if (GetParam())
        audio->useGameTime();
    ASSERT_TRUE(audio->init());
    EXPECT_EQ(audio->getPendingDecodeCount(), 0u);
    EXPECT_FALSE(audio->isEffectCached(tones[0]));
    EXPECT_GT(audio->playEffect(tones[0]), 0);
    EXPECT_EQ(count("cannot decode"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Clock, DecodeAheadTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "GameTime" : "Device"; });

}  // namespace
}  // namespace ze
