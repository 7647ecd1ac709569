// Particle systems from property lists: emission counts, pool limit, duration and auto-remove,
// motion, textures set by code, and refused files.
#include "../ui/ScratchResources.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"

using namespace ze;

namespace {

// The entries go in as raw XML, so callers can also pass wrong types or leave keys out.
std::string plist(const std::string& entries)
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>)" + entries + "</dict></plist>";
}

// Leaves out emissionRate, so the rate follows from pool and life unless extra supplies one. A
// duration of -1 is used for systems that keep emitting through the whole test.
std::string emitter(int maxParticles, float life, float duration, const std::string& extra = "")
{
    return plist("<key>maxParticles</key><integer>" + std::to_string(maxParticles) +
                 "</integer><key>particleLifespan</key><real>" + std::to_string(life) +
                 "</real><key>duration</key><real>" + std::to_string(duration) +
                 "</real><key>emitterType</key><integer>0</integer>"
                 "<key>speed</key><real>100</real><key>angle</key><real>0</real>"
                 "<key>startParticleSize</key><real>8</real><key>textureFileName</key><string>spark.png</string>" +
                 extra);
}

class ParticleSystemTest : public ScratchResources {
protected:
    // The texture sits in the same folder as the property list that load writes, since the list
    // names it without a folder.
    void SetUp() override
    {
        ScratchResources::SetUp();
        writePng("fx/spark.png", 4, 4, 255, 255, 0);
        m_scene = runScene();
    }

    // Overwrites the same file on each call, so every case is read from its own text. Returns null
    // when the file is refused; otherwise the system is already in the running scene and advances
    // with each frame.
    ParticleSystem* load(const std::string& text)
    {
        writeFile("fx/p.plist", text);
        ParticleSystem* system = ParticleSystem::create("fx/p.plist");
        if (system)
            m_scene->addChild(system);
        return system;
    }

    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    Scene* m_scene = nullptr;
};

TEST_F(ParticleSystemTest, EmitsAtItsRateUpToThePool)
{
    struct Case {
        const char* what;
        std::string file;
        int framesRun;
        size_t alive;
    };
    // Frames are 1/60 s, so 30 frames at 10 a second give 5 particles and 60 give 10. In the third
    // row pool and life alone would give 100 / 5 = 20 a second, so 30 alive shows that the file's
    // own rate wins. In the pool row 100 are due in one second but only 5 fit.
    const Case cases[] = {
        // Rate from the pool and the life: 20 / 2 s = 10 a second.
        {"rate from pool and life", emitter(20, 2, -1), 30, 5},
        {"rate from pool and life, 1 s", emitter(20, 2, -1), 60, 10},
        {"rate given by the file", emitter(100, 5, -1, "<key>emissionRate</key><real>30</real>"), 60, 30},
        {"pool limit", emitter(5, 10, -1, "<key>emissionRate</key><real>100</real>"), 60, 5},
        // Life 0.5 s at 10 a second: the oldest die as new ones come.
        {"steady state", emitter(5, 0.5f, -1, "<key>emissionRate</key><real>10</real>"), 120, 5},
    };
    for (const Case& c : cases) {
        ParticleSystem* system = load(c.file);
        ASSERT_TRUE(system) << c.what;
        frames(c.framesRun);
        EXPECT_EQ(system->getParticleCount(), c.alive) << c.what;
        // Takes the system out of the scene so it does not keep running beside the next case's.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, FinishesAfterItsDurationAndRemovesItself)
{
    // 10 a second for 0.5 s makes 5 particles, half the pool, so it is the duration that stops
    // emission and not the pool limit.
    ParticleSystem* system = load(emitter(10, 0.5f, 0.5f, "<key>emissionRate</key><real>10</real>"));
    ASSERT_TRUE(system);
    system->setAutoRemoveOnFinish(true);
    // Auto-remove takes the system out of its parent, which drops the parent's reference. This
    // extra one keeps the pointer valid for the checks after that, and the release at the end
    // balances it.
    system->retain();
    // 30 frames are exactly the 0.5 s duration: emission has ended, but the particles made so far
    // are still alive. Inactive and finished are therefore separate states.
    frames(30);
    EXPECT_FALSE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 5u);
    frames(1);
    EXPECT_EQ(system->getParticleCount(), 5u);  // no more emitted after the duration
    // The last particle was born no later than frame 30 and lives 30 frames, so by frame 61 all
    // are dead and the system can finish and leave the scene.
    frames(30);
    EXPECT_TRUE(system->isFinished());
    EXPECT_EQ(system->getParent(), nullptr);
    // A reset starts emission again even though the system no longer has a parent.
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    system->release();
}

TEST_F(ParticleSystemTest, DrawsOneQuadPerParticleWithTheTextureItWasGiven)
{
    // 60 a second is one particle per frame, so ten frames fill the pool of 4, and a life of 10 s
    // keeps them all alive for the draw.
    ParticleSystem* system = load(emitter(4, 10, -1, "<key>emissionRate</key><real>60</real>"));
    ASSERT_TRUE(system);
    ASSERT_TRUE(system->getTexture());  // "spark.png" found beside the file
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);
    frames(10);
    Renderer renderer(false);
    renderer.beginFrame(Size(540, 960), Rect(0, 0, 540, 960), Size(540, 960));
    // Drawn directly rather than through the scene, so the quad count comes from this system
    // alone.
    system->draw(&renderer, AffineTransform::identity());
    renderer.endFrame();
    EXPECT_EQ(renderer.getQuadCount(), 4u);

    writePng("coin.png", 16, 16, 255, 200, 0);
    Texture2D* coin = Director::getInstance()->getTextureCache()->addImage("coin.png");
    system->setTexture(coin);
    EXPECT_EQ(system->getTexture(), coin);
}

TEST_F(ParticleSystemTest, PositionTypeDecidesWhetherParticlesFollowTheEmitter)
{
    struct Case {
        const char* what;
        ParticleSystem::PositionType type;
        float shiftInSystem;  // how the particle moves in the system's space when the system moves +100
    };
    // FREE and RELATIVE give the same number here because the parent is the scene, which stays
    // still: a particle that keeps its place while the system moves from x 200 to 300 shifts by
    // -100 in the system's own space.
    const Case cases[] = {
        {"free: left behind in the world", ParticleSystem::PositionType::FREE, -100},
        {"relative: left behind in the parent", ParticleSystem::PositionType::RELATIVE, -100},
        {"grouped: carried along", ParticleSystem::PositionType::GROUPED, 0},
    };
    for (const Case& c : cases) {
        // A pool of one and a life of 100 s ensure that index 0 is the same particle before and
        // after the move.
        ParticleSystem* system = load(emitter(1, 100, -1, "<key>emissionRate</key><real>60</real>"));
        ASSERT_TRUE(system) << c.what;
        system->setPositionType(c.type);
        system->setPosition(200, 300);
        frames(1);
        ASSERT_EQ(system->getParticleCount(), 1u) << c.what;
        // Speed 100 along angle 0: one frame moves it 100/60 to the right.
        Vec2 before = system->getParticlePositions()[0];
        EXPECT_NEAR(before.x, 100.f / 60, 1e-3) << c.what;
        // No frame runs between the two readings, so the difference comes from the move alone and
        // not from the particle's speed.
        system->setPosition(300, 300);
        Vec2 after = system->getParticlePositions()[0];
        EXPECT_NEAR(after.x - before.x, c.shiftInSystem, 1e-3) << c.what;
        EXPECT_NEAR(after.y, before.y, 1e-3) << c.what;
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, BrokenFilesAreRefusedWithTheProblem)
{
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const std::string good = emitter(10, 1, -1);
    // The last column is text that must appear in the log along with the file name. For the
    // truncated file only the name is required, as the wording of the XML error is left open.
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() / 2), "p.plist"},
        {"no pool size", plist("<key>duration</key><real>1</real>"), "'maxParticles'"},
        {"pool size of wrong type", plist("<key>maxParticles</key><string>many</string>"), "'maxParticles'"},
        {"unknown emitter type", plist("<key>maxParticles</key><integer>3</integer><key>emitterType</key><integer>7</integer>"),
         "'emitterType'"},
        {"not a dictionary", R"(<?xml version="1.0"?><plist><array/></plist>)", "dictionary"},
    };
    for (const Case& c : cases) {
        // load adds nothing to the scene when create returns null, so a refused file leaves
        // nothing to clean up.
        EXPECT_EQ(load(c.text), nullptr) << c.what;
        EXPECT_GE(countLogLines({"p.plist", c.problem}), 1u) << c.what;
        ze::Log::setFile(path("log.txt"));
    }
    // A file that does not exist is refused in the same way, with one log line that names it.
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_EQ(countLogLines({"nowhere.plist", "not found"}), 1u);

    // A missing texture is logged; the system still runs.
    ParticleSystem* plain = load(plist("<key>maxParticles</key><integer>3</integer>"
                                       "<key>textureFileName</key><string>gone.png</string>"));
    // This list has only a pool size and a texture name, so the other keys are optional, while the
    // missing pool size above was an error.
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->getTexture(), nullptr);
    EXPECT_EQ(countLogLines({"p.plist", "gone.png"}), 1u);
}

}  // namespace
