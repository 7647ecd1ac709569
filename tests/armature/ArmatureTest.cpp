// Armatures: keyframe interpolation, movement and frame events, loop override, pause with the
// node, display replacement, registration (sync, async, idempotent, cleared) and bad files.
#include <cmath>

#include "../ui/ScratchResources.h"
#include "Scene/SpriteWithHue.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/render/TextureCache.h"

using namespace ze;

namespace {

// One bone "arm" moving x 0 -> 100 over frames 0..10 (tween per case), a looping movement,
// a display switch at frame 5 and a frame event at frame 4.
std::string armatureFile(const std::string& tween)
{
    // Raw string in two pieces, with the tween name joined in between. "swing" states no duration,
    // and the tests expect it to end on its last key, frame 10; "idle" states 6. Display 0 of the
    // arm is a picture and display 1 is empty, so the key at frame 5 makes the arm vanish. The
    // order of the movements matters too, since one test plays "idle" by its index.
    return R"({
  "frameRate": 60,
  "images": ["dot.png"],
  "armatures": [
    { "name": "walker",
      "bones": [
        { "name": "body", "position": [5, 5] },
        { "name": "arm", "parent": "body", "displays": [ { "image": "dot.png" }, { "empty": true } ] }
      ],
      "movements": [
        { "name": "swing", "tween": ")" + tween + R"(",
          "bones": { "arm": [ { "frame": 0, "position": [0, 0], "opacity": 0, "display": 0 },
                              { "frame": 5, "position": [50, 0], "opacity": 255, "display": 1 },
                              { "frame": 10, "position": [100, 0], "opacity": 255, "display": 1 } ] },
          "events": [ { "frame": 4, "name": "hit", "bone": "arm" } ] },
        { "name": "idle", "loop": true, "duration": 6,
          "bones": { "body": [ { "frame": 0, "rotation": 0 }, { "frame": 6, "rotation": 60 } ] } }
      ] }
  ]
})";
}

// Writes the picture and the armature file anew for each test and runs a scene to hold the
// armatures. Tests call makeWalker(), start a movement and advance it with frames().
class ArmatureTest : public ScratchResources {
protected:
    void SetUp() override
    {
        // Has to come first: the calls below use the file and scene helpers of the base class.
        ScratchResources::SetUp();
        writePng("dot.png", 8, 8, 255, 0, 0);
        writeFile("walker/walker.ExportJson", armatureFile("linear"));
        m_scene = runScene();
    }

    // Can be called repeatedly in one test, since registering the same file again succeeds. It
    // uses EXPECT because the fatal ASSERT macros need a function returning void; the result can
    // therefore be null, with the failure already recorded.
    Armature* makeWalker()
    {
        EXPECT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("walker/walker.ExportJson"));
        Armature* armature = Armature::create("walker");
        EXPECT_TRUE(armature);
        if (armature) {
            // Set before the caller plays anything, so START is recorded too. Armatures made here
            // all write to the same m_events.
            armature->getAnimation()->setMovementEventCallFunc(
                [this](Armature*, MovementEventType type, const std::string& id) { m_events.push_back({type, id}); });
            m_scene->addChild(armature);
        }
        return armature;
    }

    // The file runs at 60 frames per second, so one frame() moves a playing movement on by one of
    // its own frames; the tests count in these.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            frame();
    }

    // Holds the armatures added to it, so removing one from the scene can destroy it.
    Scene* m_scene = nullptr;
    // Movement events in the order they arrived; a test that loops over cases has to clear it
    // itself.
    std::vector<std::pair<MovementEventType, std::string>> m_events;
};

TEST_F(ArmatureTest, KeyframesInterpolateWithTheirTween)
{
    struct Case {
        const char* tween;
        float xAtFrame2;  // between keys 0 and 5
    };
    // Frame 2 lies 2/5 = 0.4 of the way from the key at 0 to the key at 5. quadEaseIn makes that
    // 0.4² = 0.16, quadEaseOut 1 - 0.6² = 0.64, and "none" holds the earlier key until the next
    // one.
    const Case cases[] = {{"linear", 20}, {"none", 0}, {"quadEaseIn", 50 * 0.16f}, {"quadEaseOut", 50 * 0.64f}};
    for (const Case& c : cases) {
        // The path and the armature name stay the same for each case, so without dropping the
        // registrations the walker would keep the tween of the first case.
        ArmatureDataManager::destroyInstance();
        writeFile("walker/walker.ExportJson", armatureFile(c.tween));
        Armature* armature = makeWalker();
        ASSERT_TRUE(armature) << c.tween;
        armature->getAnimation()->play("swing");
        Bone* arm = armature->getBone("arm");
        EXPECT_EQ(arm->getParent(), armature->getBone("body"));
        frames(2);
        EXPECT_NEAR(arm->getPositionX(), c.xAtFrame2, 1e-3) << c.tween;
        EXPECT_EQ(arm->getDisplayIndex(), 0) << c.tween;  // holds until its key frame
        frames(3);
        // On a key frame the tween no longer matters: x is the value of the key for each case.
        EXPECT_NEAR(arm->getPositionX(), 50, 1e-3) << c.tween;
        EXPECT_EQ(arm->getDisplayIndex(), 1) << c.tween;
        EXPECT_EQ(arm->getOpacity(), 255) << c.tween;
        armature->removeFromParent();
    }
}

TEST_F(ArmatureTest, TwoKeyMovementEndsOnItsLastFrameAndCompletesOnce)
{
    Armature* armature = makeWalker();
    std::vector<std::string> frameEvents;
    // Captures the local vector by reference, so the armature must not play on after this test
    // returns.
    armature->getAnimation()->setFrameEventCallFunc(
        [&](Bone* bone, const std::string& name, int, int) { frameEvents.push_back(bone->getName() + ":" + name); });
    armature->getAnimation()->play("swing");
    // One frame short of the end; completing here would mean the last key is never shown for its
    // frame.
    frames(9);
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(m_events.size(), 1u);  // START only
    frames(1);
    EXPECT_NEAR(armature->getBone("arm")->getPositionX(), 100, 1e-3);
    // Far past the end: the pose has to hold, and neither COMPLETE nor the frame event may come
    // again.
    frames(30);
    EXPECT_NEAR(armature->getBone("arm")->getPositionX(), 100, 1e-3);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
    using E = std::pair<MovementEventType, std::string>;
    EXPECT_EQ(m_events, (std::vector<E>{{MovementEventType::START, "swing"}, {MovementEventType::COMPLETE, "swing"}}));
    EXPECT_EQ(frameEvents, std::vector<std::string>{"arm:hit"});
}

TEST_F(ArmatureTest, LoopsReportEveryWrapAndLoopCanBeOverridden)
{
    // A loop of -1 keeps what the file says, 0 plays once and 1 repeats, whatever the file says.
    struct Case {
        const char* what;
        std::string movement;
        int loop;
        int loopCompletes, completes;
    };
    // 20 frames: "idle" (6 frames) wraps 3 times; "swing" (10 frames) twice when forced to loop.
    const Case cases[] = {
        {"looping movement", "idle", -1, 3, 0},
        {"looping movement played once", "idle", 0, 0, 1},
        {"one-shot movement forced to loop", "swing", 1, 2, 0},
    };
    for (const Case& c : cases) {
        // The events are shared by the armatures of all cases, so the counts start from empty each
        // time.
        m_events.clear();
        Armature* armature = makeWalker();
        armature->getAnimation()->play(c.movement, -1, c.loop);
        frames(20);
        auto count = [&](MovementEventType t) {
            return std::count_if(m_events.begin(), m_events.end(), [t](auto& e) { return e.first == t; });
        };
        // The two counts exclude each other: a looping run reports its wraps and no COMPLETE, a
        // single run the reverse.
        EXPECT_EQ(count(MovementEventType::LOOP_COMPLETE), c.loopCompletes) << c.what;
        EXPECT_EQ(count(MovementEventType::COMPLETE), c.completes) << c.what;
        // Takes the armature out of the running scene, so it cannot add events to the next case.
        armature->removeFromParent();
    }
    // After two wraps and 2 more frames, "idle" is a third of the way round again.
    Armature* armature = makeWalker();
    // Movements are numbered from 0 in file order, so 1 is "idle".
    armature->getAnimation()->playWithIndex(1);
    frames(14);
    EXPECT_NEAR(armature->getBone("body")->getRotation(), 20, 1e-3);
}

TEST_F(ArmatureTest, PausingTheNodePausesTheAnimationAndCallbacksMayReplay)
{
    Armature* armature = makeWalker();
    armature->getAnimation()->play("swing");
    frames(2);
    armature->pause();
    frames(20);
    EXPECT_NEAR(armature->getBone("arm")->getPositionX(), 20, 1e-3);
    armature->resume();
    // Goes on from frame 2 to frame 3, hence 30. Time spent paused must not be caught up: after 20
    // more frames the movement would be over.
    frames(1);
    EXPECT_NEAR(armature->getBone("arm")->getPositionX(), 30, 1e-3);

    // A completion handler that starts the idle loop and one that removes the armature.
    armature->getAnimation()->setMovementEventCallFunc([&](Armature* a, MovementEventType t, const std::string& id) {
        if (t == MovementEventType::COMPLETE && id == "swing")
            a->getAnimation()->play("idle");
    });
    // "swing" is at frame 3, so it completes within these frames and the handler calls play() from
    // inside the animation's own update. The new movement must survive the rest of that update.
    frames(10);
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle");
    int removals = 0;
    // Captures just the counter. The armature destroys itself in this call, together with the
    // animation that is calling, so the handler must not touch it after the removal.
    armature->getAnimation()->setMovementEventCallFunc([&removals](Armature* a, MovementEventType t, const std::string&) {
        if (t == MovementEventType::LOOP_COMPLETE) {
            ++removals;
            a->removeFromParent();
        }
    });
    // Long enough for "idle" to wrap twice had the armature lived on, so a count of 1 shows that
    // the events really stopped.
    frames(10);
    // The scene held the only reference, so the armature is gone (it must not be looked at any
    // more) and heard nothing after taking itself away.
    EXPECT_EQ(removals, 1);
    EXPECT_TRUE(m_scene->getChildren().empty());
}

TEST_F(ArmatureTest, ReplacedDisplayShowsAnyNodeIncludingTheHueSkin)
{
    Armature* armature = makeWalker();
    Bone* arm = armature->getBone("arm");
    ASSERT_TRUE(arm->getDisplayRenderNode());
    // Displays made from the file's pictures are "Skin" nodes; the checks below use this name to
    // tell them from the hue sprite.
    EXPECT_STREQ(arm->getDisplayRenderNode()->getTypeName(), "Skin");

    // The hue sprite needs these two files to get its shader program.
    writeFile("hueChange.vsh", "void main() {}");
    writeFile("hueChange.fsh", "void main() {}");
    SpriteWithHue* skin = SpriteWithHue::create("dot.png");
    ASSERT_TRUE(skin);
    skin->setHue(3.14f * 0.3f);
    // Takes over slot 1, which the file declares empty, so the key at frame 5 now leads to this
    // sprite.
    arm->addDisplay(skin, 1);
    // The second argument forces the choice, and keyframes then leave the display alone until it
    // is lifted.
    arm->changeDisplayWithIndex(1, true);
    EXPECT_EQ(arm->getDisplayRenderNode(), skin);
    EXPECT_EQ(skin->getParent(), arm);
    // Forced, the skin stays through a movement whose keyframes name display 0.
    armature->getAnimation()->play("swing");
    frames(3);
    EXPECT_EQ(arm->getDisplayRenderNode(), skin);
    // Unforced, the movement's keyframes choose again.
    arm->changeDisplayWithIndex(-1, false);
    // Index -1 shows nothing. The sprite leaves the tree but keeps its slot, which is why a
    // keyframe can bring it back below.
    EXPECT_EQ(arm->getDisplayRenderNode(), nullptr);
    EXPECT_EQ(skin->getParent(), nullptr);
    armature->getAnimation()->play("swing");
    // The key at frame 0 names display 0, so the picture is back.
    frames(1);
    EXPECT_STREQ(arm->getDisplayRenderNode()->getTypeName(), "Skin");
    // Six frames in all, past the key at frame 5 that names display 1.
    frames(5);
    EXPECT_EQ(arm->getDisplayRenderNode(), skin);
    EXPECT_EQ(armature->getBone("nope"), nullptr);
}

TEST_F(ArmatureTest, ChildArmatureIsADisplay)
{
    writeFile("nest/nest.ExportJson", R"({"armatures": [
      { "name": "inner", "bones": [ { "name": "b" } ], "movements": [ { "name": "spin", "loop": true, "duration": 4 } ] },
      { "name": "outer", "bones": [ { "name": "holder", "displays": [ { "armature": "inner" } ] } ] },
      { "name": "self", "bones": [ { "name": "me", "displays": [ { "armature": "self" } ] } ] } ]})");
    ASSERT_TRUE(ArmatureDataManager::getInstance()->addArmatureFileInfo("nest/nest.ExportJson"));
    Armature* outer = Armature::create("outer");
    ASSERT_TRUE(outer);
    Armature* inner = outer->getBone("holder")->getChildArmature();
    ASSERT_TRUE(inner);
    // Nothing here calls play(): a nested armature starts its movement by itself.
    EXPECT_EQ(inner->getAnimation()->getCurrentMovementID(), "spin");
    // An armature showing itself stops at the nesting limit instead of recursing for ever.
    EXPECT_TRUE(Armature::create("self"));
}

TEST_F(ArmatureTest, RegistrationIsIdempotentAndClearingLeavesLiveArmaturesWorking)
{
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    ASSERT_TRUE(manager->addArmatureFileInfo("walker/walker.ExportJson"));
    // Registering the same path again has to report success without adding a second entry, because
    // callers do not keep track of what is loaded.
    ASSERT_TRUE(manager->addArmatureFileInfo("walker/walker.ExportJson"));
    EXPECT_EQ(manager->getArmatureCount(), 1u);
    Armature* armature = Armature::create("walker");
    m_scene->addChild(armature);
    // Drops the registrations while an armature made from them is still in the scene.
    ArmatureDataManager::destroyInstance();
    EXPECT_EQ(Armature::create("walker"), nullptr);
    EXPECT_EQ(countLogLines({"walker", "not registered"}), 1u);
    // Started after the clearing, so the armature must itself keep the bone and movement data it
    // needs alive.
    armature->getAnimation()->play("swing");
    frames(10);
    EXPECT_TRUE(armature->getAnimation()->isComplete());
}

TEST_F(ArmatureTest, AsyncRegistrationCompletesOnTheMainThreadOncePerRequest)
{
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    std::vector<float> calls;
    manager->addArmatureFileInfoAsync("walker/walker.ExportJson", [&](float p) { calls.push_back(p); });
    // A second request while the first is still loading: it must neither be dropped nor start a
    // second registration, and its callback has to run as well.
    manager->addArmatureFileInfoAsync("walker/walker.ExportJson", [&](float p) { calls.push_back(p); });
    // Callbacks never run inside the call itself, so a caller can finish its own set-up first.
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->getArmatureData("walker"), nullptr);  // not before its pictures are in
    // The pictures decode on a worker thread: give it real time (up to 5 s).
    for (int i = 0; i < 5000 && calls.size() < 2; ++i) {
        // Both calls in the loop are needed: frame() lets the main thread collect finished work
        // and run callbacks, the sleep gives the worker time to decode.
        frame();
        usleep(1000);
    }
    // One call with 1 per request, not one per picture.
    EXPECT_EQ(calls, (std::vector<float>{1.f, 1.f}));
    EXPECT_TRUE(manager->getArmatureData("walker"));
    // The cache key is the full path of the picture, not the name written in the file.
    EXPECT_TRUE(Director::getInstance()->getTextureCache()->getTextureForKey(path("dot.png")));

    // Already registered: answered on the next update, not inside the call.
    manager->addArmatureFileInfoAsync("walker/walker.ExportJson", [&](float p) { calls.push_back(p); });
    EXPECT_EQ(calls.size(), 2u);
    frame();
    EXPECT_EQ(calls.size(), 3u);

    // A broken file still answers, so a loading screen counting its items goes on.
    writeFile("broken.ExportJson", "{");
    manager->addArmatureFileInfoAsync("broken.ExportJson", [&](float p) { calls.push_back(p); });
    // One frame is enough, as a file that does not parse has no pictures to wait for.
    frame();
    EXPECT_EQ(calls.size(), 4u);
    // The callback alone does not tell success from failure; a caller that needs to know asks
    // here.
    EXPECT_FALSE(manager->isFileRegistered("broken.ExportJson"));
}

TEST_F(ArmatureTest, AsyncRegistrationLoadsItsSpriteSheets)
{
    // The sheet is 16 wide and the frame in it 8, so the size check at the end can tell the two
    // apart.
    writePng("sheet/sheet.png", 16, 8, 0, 0, 255);
    writeFile("sheet/sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>left.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string><key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/><key>sourceSize</key><string>{8,8}</string></dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>sheet.png</string></dict>
</dict></plist>)");
    // The armature file names its sheet by the full resource path, while the sheet names its
    // texture relative to itself.
    writeFile("sheet/sheet.ExportJson", R"({"sheets": ["sheet/sheet.plist"], "armatures": [
      { "name": "sheeted", "bones": [ { "name": "b", "displays": [ { "frame": "left.png" } ] } ] } ]})");
    bool done = false;
    ArmatureDataManager::getInstance()->addArmatureFileInfoAsync("sheet/sheet.ExportJson", [&](float) { done = true; });
    for (int i = 0; i < 5000 && !done; ++i) {
        frame();
        usleep(1000);
    }
    // The loop also ends when its time runs out, so this has to stop the test before the checks
    // that need the sheet.
    ASSERT_TRUE(done);
    EXPECT_TRUE(SpriteFrameCache::getInstance()->findSpriteFrame("left.png"));
    Armature* armature = Armature::create("sheeted");
    ASSERT_TRUE(armature);
    ASSERT_TRUE(armature->getBone("b")->getDisplayRenderNode());
    // The size has to come from the sprite frame: the whole sheet would give 16 × 8.
    EXPECT_EQ(armature->getBone("b")->getDisplayRenderNode()->getContentSize(), Size(8, 8));
}

TEST_F(ArmatureTest, MalformedFilesAreRefusedWithTheProblem)
{
    struct Case {
        const char* what;
        std::string text;
        // A piece of the expected log message. It names the offending field or value where it can,
        // so a refusal for some other reason fails the check.
        const char* problem;
    };
    const std::string good = armatureFile("linear");
    const Case cases[] = {
        {"truncated", good.substr(0, good.size() - 40), "not valid JSON"},
        {"no armatures", R"({"armatures": []})", "no armatures"},
        {"bones not an array", R"({"armatures": [{"name": "a", "bones": {}}]})", "'bones'"},
        {"position of wrong type", R"({"armatures": [{"name": "a", "bones": [{"name": "b", "position": 3}]}]})",
         "'position'"},
        {"unknown parent", R"({"armatures": [{"name": "a", "bones": [{"name": "b", "parent": "x"}]}]})", "parent 'x'"},
        {"keys out of order",
         R"({"armatures": [{"name": "a", "bones": [{"name": "b"}], "movements": [{"name": "m",
            "bones": {"b": [{"frame": 5}, {"frame": 2}]}}]}]})",
         "rise"},
        {"keys for unknown bone",
         R"({"armatures": [{"name": "a", "bones": [], "movements": [{"name": "m", "bones": {"zz": [{"frame": 0}]}}]}]})",
         "unknown bone 'zz'"},
        {"unknown tween",
         R"({"armatures": [{"name": "a", "bones": [], "movements": [{"name": "m", "tween": "wobbly"}]}]})",
         "unknown tween 'wobbly'"},
        {"frame rate zero", R"({"frameRate": 0, "armatures": [{"name": "a"}]})", "'frameRate'"},
        // Beyond a float's range it would be infinite, and every frame of a movement undefined.
        {"frame rate beyond a float", R"({"frameRate": 3.2e55, "armatures": [{"name": "a"}]})", "'frameRate'"},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same file. That works because a refused file is not registered,
        // so the next attempt reads it anew.
        writeFile("bad.ExportJson", c.text);
        EXPECT_FALSE(ArmatureDataManager::getInstance()->addArmatureFileInfo("bad.ExportJson")) << c.what;
        EXPECT_EQ(countLogLines({"bad.ExportJson", c.problem}), 1u) << c.what;
        // A refusal is complete: even where the armature itself was readable and the error came
        // later, nothing of it may stay behind.
        EXPECT_EQ(ArmatureDataManager::getInstance()->getArmatureData("a"), nullptr) << c.what;
        // The last two cases look for the same text in a line about the same file, so their counts
        // of 1 hold only if the log starts afresh for each case.
        ze::Log::setFile(path("log.txt"));
    }
}

// The hue matrix: the rotation about the grey axis, scaled by the opacity.
class HueMatrixTest : public ScratchResources {};

TEST_F(HueMatrixTest, IdentityAtZeroAndFullTurnComplementsAtHalfTurn)
{
    struct Case {
        float hue;
        float expect[9];
    };
    const float third = 1.f / 3, twoThirds = 2.f / 3;
    // Angles are in radians. The float nearest to 2π is not a whole turn, so the entries are
    // compared with a small tolerance.
    const Case cases[] = {
        {0, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {float(2 * M_PI), {1, 0, 0, 0, 1, 0, 0, 0, 1}},
        // Half a turn maps each primary onto the mix of the other two: (1,0,0) -> (-1/3, 2/3, 2/3).
        {float(M_PI), {-third, twoThirds, twoThirds, twoThirds, -third, twoThirds, twoThirds, twoThirds, -third}},
    };
    for (const Case& c : cases) {
        float m[9];
        hueMatrix(m, c.hue);
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(m[i], c.expect[i], 2e-5) << "hue " << c.hue << " entry " << i;
    }
    // Grey stays grey at any hue: every row sums to 1.
    float m[9];
    hueMatrix(m, 1.3f);
    // Multiplying (g, g, g) by a row gives g times the sum of that row, so a sum of 1 leaves grey
    // alone.
    for (int r = 0; r < 3; ++r)
        EXPECT_NEAR(m[r * 3] + m[r * 3 + 1] + m[r * 3 + 2], 1, 2e-5);
    // matrixMult(a, b, c) is c := b · a, in place.
    float a[9] = {1, 2, 0, 0, 1, 0, 0, 0, 1}, b[9] = {1, 0, 0, 3, 1, 0, 0, 0, 1};
    // The output is also the second factor, so the product must not overwrite entries it still has
    // to read. Row 1 of b · a is (3 · 1, 3 · 2 + 1, 0) = (3, 7, 0); the opposite order would put
    // the 7 in row 0.
    matrixMult(a, b, b);
    const float ba[9] = {1, 2, 0, 3, 7, 0, 0, 0, 1};
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(b[i], ba[i]);
}

TEST_F(HueMatrixTest, SkinUniformsFollowHueOpacityAndParentOpacity)
{
    writePng("dot.png", 8, 8, 255, 0, 0);
    writeFile("hueChange.vsh", "void main() {}");
    writeFile("hueChange.fsh", "void main() {}");
    SpriteWithHue* skin = SpriteWithHue::create("dot.png");
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->getHue(), 0.f);
    ASSERT_TRUE(skin->getShaderProgram());
    // A reference, so the checks below read what the setters have just written; it must not
    // outlive the skin.
    const UniformValues& u = skin->getUniformValues();
    ASSERT_TRUE(u.getFloats("u_hue"));
    EXPECT_NEAR(u.getFloats("u_hue")[0], 1, 2e-5);
    EXPECT_FLOAT_EQ(u.getFloats("u_alpha")[0], 1);

    skin->setOpacity(128);
    float expect[9];
    hueMatrix(expect, 0);
    // Opacity scales the whole matrix, not just u_alpha: at 128 the diagonal drops from 1 to about
    // 0.502.
    for (int i = 0; i < 9; ++i)
        EXPECT_NEAR(u.getFloats("u_hue")[i], expect[i] * 128 / 255.f, 1e-5);
    EXPECT_FLOAT_EQ(u.getFloats("u_alpha")[0], 128 / 255.f);

    skin->setHue(float(M_PI));
    hueMatrix(expect, float(M_PI));
    // Entry 1 is 0 without a hue and 2/3 after half a turn, so about 0.335 here shows that the new
    // hue and the earlier opacity are both in the matrix.
    EXPECT_NEAR(u.getFloats("u_hue")[1], expect[1] * 128 / 255.f, 1e-5);

    // Opacity that cascades from a parent counts too.
    Node* parent = Node::create();
    parent->addChild(skin);
    // Back to full opacity of its own, so the 51 / 255 = 0.2 below can come from the parent alone.
    skin->setOpacity(255);
    // Nothing is called on the skin after this, so the change in the parent itself has to refresh
    // the child's uniforms.
    parent->setOpacity(51);
    EXPECT_FLOAT_EQ(u.getFloats("u_alpha")[0], 51 / 255.f);

    // Without the shader files the skin still exists and draws unshifted.
    std::filesystem::remove(path("hueChange.fsh"));
    EXPECT_TRUE(SpriteWithHue::create("dot.png"));
}

}  // namespace
