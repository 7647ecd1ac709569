/*
 * Checks the motion effects by sampling them: a test starts an effect on a node, steps the running
 * actions to chosen moments and compares position, rotation, scale or opacity with expected
 * values. Time is moved by hand, so the results do not depend on the speed of the machine. m_now
 * remembers how far the current effect has come and has to be set back to 0 before another is
 * timed from its start. The remaining tests pass null nodes or take the hand's picture away, and
 * look for a log line or a null result.
 */
#include "LoadSceneFixture.h"

#include <functional>

#include "engine/actions/CallFunc.h"
#include "engine/actions/RotateBy.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"

namespace {

class EffectTimingTest : public LoadSceneTest {
protected:
    // Steps the running actions on to time t (seconds since the effect started).
    void stepTo(double t)
    {
        // The actions want the time passed since the last step, not the time itself, so samples
        // must be listed in rising order. For example, going from 0.05 to 0.1 hands on 0.05.
        actions().update(static_cast<float>(t - m_now));
        m_now = t;
    }

    // The layer owns the node. A test whose effect removes the node must hold a reference of its
    // own.
    ze::Node* addNode(const ze::Vec2& at)
    {
        ze::Node* node = ze::Node::create();
        node->setPosition(at);
        addLayer()->addChild(node);
        return node;
    }

    // Seconds since the effect started, as reached by the last stepTo.
    double m_now = 0;
};

struct PositionAt {
    double t;
    ze::Vec2 position;
};

}  // namespace

TEST_F(EffectTimingTest, SlidesMoveInTheirStepsAndFinishOnTime)
{
    int doneCalls = 0;
    struct Slide {
        const char* name;
        std::function<void(ze::Node*)> run;
        ze::Vec2 start;
        std::vector<PositionAt> samples;
        double end;  // every step is over
    };
    // Each slide overshoots or draws back by 20 before it settles or leaves. Entering from the
    // right goes from 640 to 80 in 0.05 s, so it is at 360 halfway; it rests there until 0.1 and
    // reaches 100 at 0.11. The exit goes from 100 back to 80, rests, and travels to 640 between
    // 0.02 and 0.07.
    const Slide slides[] = {
        {"enter from the right", LoadScene::actEnterX, {640, 200},
         {{0.025, {360, 200}}, {0.05, {80, 200}}, {0.1, {80, 200}}, {0.105, {90, 200}}, {0.11, {100, 200}}}, 0.11},
        {"exit to the right", LoadScene::actExitX, {100, 200},
         {{0.005, {90, 200}}, {0.01, {80, 200}}, {0.02, {80, 200}}, {0.045, {360, 200}}, {0.07, {640, 200}},
          {0.115, {640, 200}}},
         0.121},
        {"drop in from above", LoadScene::actEnterY, {50, 1060},
         {{0.025, {50, 570}}, {0.05, {50, 80}}, {0.07, {50, 80}}, {0.075, {50, 90}}, {0.08, {50, 100}}}, 0.08},
        {"lift out upwards",
         [&doneCalls](ze::Node* node) { LoadScene::actExitY(node, ze::CallFunc::create([&doneCalls] { ++doneCalls; })); },
         {50, 100},
         {{0.01, {50, 80}}, {0.02, {50, 80}}, {0.045, {50, 570}}, {0.07, {50, 1060}}, {0.115, {50, 1060}}},
         0.121},
    };
    for (const Slide& slide : slides) {
        SCOPED_TRACE(slide.name);
        m_now = 0;
        // The exit to the right takes the node off its parent, and without this reference the
        // checks after the last step would read a destroyed node.
        ze::RefPtr<ze::Node> node(addNode(slide.start));
        slide.run(node.get());
        for (const PositionAt& sample : slide.samples) {
            stepTo(sample.t);
            EXPECT_NEAR(node->getPositionX(), sample.position.x, 0.05) << "at " << sample.t;
            EXPECT_NEAR(node->getPositionY(), sample.position.y, 0.05) << "at " << sample.t;
        }
        // For the lift this is the check that counts: at its last sample, 0.115, the node has
        // arrived but the call back is still to come. It has run once the slide is stepped to
        // 0.121.
        EXPECT_EQ(doneCalls, 0);
        EXPECT_NE(node->getParent(), nullptr);
        stepTo(slide.end);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    EXPECT_EQ(doneCalls, 1);
}

TEST_F(EffectTimingTest, ExitToTheRightRemovesTheNodeWithCleanUp)
{
    ze::RefPtr<ze::Node> node(addNode({100, 200}));
    ze::Node* child = ze::Node::create();
    node->addChild(child);
    // The turn lasts 10 s and would still be running at 0.12, so the zero count below can come
    // only from the clean-up reaching the children.
    child->runAction(ze::RotateBy::create(10, 360));
    LoadScene::actExitX(node.get());
    stepTo(0.12);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isRunning());
    EXPECT_EQ(child->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectTimingTest, TheShakeSwingsOutEasedAndBackInTwelveSteps)
{
    ze::Node* node = addNode({0, 0});
    LoadScene::actShake(node);
    ASSERT_NE(node->getActionByTag(LoadScene::kShakeTag), nullptr);
    // Twelve steps of 0.08 s make 0.96 s, with peaks of 10, 6 and 3 degrees to each side. Halfway
    // out, at 0.04, the angle is 10 * sin(45°) = 7.071. At 0.95 the last step is 7/8 done, leaving
    // 3 * cos(78.75°) = 0.585 on the negative side.
    struct RotationAt {
        double t;
        float degrees;
    };
    // Eased out on the way to an angle (fast first), eased in on the way back (slow first).
    const RotationAt samples[] = {
        {0.02, 3.827f}, {0.04, 7.071f}, {0.08, 10}, {0.10, 9.239f}, {0.12, 7.071f}, {0.16, 0},   {0.20, -7.071f},
        {0.24, -10},    {0.32, 0},      {0.40, 6},  {0.48, 0},      {0.56, -6},     {0.64, 0},   {0.72, 3},
        {0.80, 0},      {0.88, -3},     {0.95, -0.585f},
    };
    for (const RotationAt& sample : samples) {
        stepTo(sample.t);
        EXPECT_NEAR(node->getRotation(), sample.degrees, 0.01) << "at " << sample.t;
    }
    stepTo(0.96);
    // Compared exactly: even a tiny angle left over would add up as a tilt when a node is shaken
    // again and again.
    EXPECT_EQ(node->getRotation(), 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    // Callers stop a shake by its tag.
    LoadScene::actShake(node);
    // The clock stands at 0.96, so this goes 0.04 s into the second shake, while it is still
    // running.
    stepTo(1.0);
    node->stopActionByTag(LoadScene::kShakeTag);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(EffectTimingTest, TheHandsPressAndDragForever)
{
    struct HandAt {
        double t;
        ze::Vec2 offset;  // from where the hand was put
        float scale;
        float opacity;
    };
    struct Hand {
        const char* name;
        std::function<ze::Sprite*(ze::Node*, const ze::Vec2&)> run;
        const char* spriteName;
        std::vector<HandAt> samples;
    };
    // The scale eases in while the opacity rises evenly: at 0.25 of 0.5 s the scale is 1 +
    // cos(45°) = 1.7071 and the opacity 127.5. The press repeats every 0.9 s, so 1.15 matches
    // 0.25. The drag repeats every 1.4 s and moves 65 down between 0.65 and 1.15, which puts it at
    // -32.5 at 0.9.
    const Hand hands[] = {
        {"press",
         LoadScene::actHand,
         "hand",
         {{0.25, {0, 0}, 1.7071f, 127.5f},
          {0.5, {0, 0}, 1, 255},
          {0.79, {0, 0}, 1, 255},
          {0.81, {0, 0}, 2, 0},
          {0.89, {0, 0}, 2, 0},
          {1.15, {0, 0}, 1.7071f, 127.5f},  // the second round
          {1.4, {0, 0}, 1, 255}}},
        {"drag down",
         LoadScene::actHandMove,
         "",
         {{0.25, {0, 0}, 1.7071f, 127.5f},
          {0.5, {0, 0}, 1, 255},
          {0.65, {0, 0}, 1, 255},
          {0.9, {0, -32.5f}, 1, 255},
          {1.15, {0, -65}, 1, 255},
          {1.29, {0, -65}, 1, 255},
          {1.31, {0, 0}, 2, 0},
          {1.65, {0, 0}, 1.7071f, 127.5f},  // the second round
          {2.3, {0, -32.5f}, 1, 255}}},
    };
    const ze::Vec2 at(120, 640);
    for (const Hand& hand : hands) {
        SCOPED_TRACE(hand.name);
        m_now = 0;
        ze::Layer* parent = addLayer();
        ze::Sprite* sprite = hand.run(parent, at);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), parent);
        EXPECT_EQ(sprite->getName(), hand.spriteName);
        EXPECT_EQ(sprite->getAnchorPoint(), ze::Vec2(0, 1));
        // Checked before any step: the hand must start large and invisible, or it would flash up
        // in its first frame.
        EXPECT_EQ(sprite->getScale(), 2);
        EXPECT_EQ(sprite->getOpacity(), 0);
        EXPECT_EQ(sprite->getPosition(), at);
        for (const HandAt& sample : hand.samples) {
            stepTo(sample.t);
            EXPECT_NEAR(sprite->getPositionX(), at.x + sample.offset.x, 0.05) << "at " << sample.t;
            EXPECT_NEAR(sprite->getPositionY(), at.y + sample.offset.y, 0.05) << "at " << sample.t;
            EXPECT_NEAR(sprite->getScale(), sample.scale, 0.001) << "at " << sample.t;
            // The tolerance of 1 allows for an opacity kept as a whole number, since 127.5 has
            // none.
            EXPECT_NEAR(sprite->getOpacity(), sample.opacity, 1) << "at " << sample.t;
        }
        // The effect never ends by itself, so the layer is taken away before the next hand is
        // timed.
        parent->removeFromParent();
    }
}

TEST_F(EffectTimingTest, AMissingHandPictureShowsNoHand)
{
    // With no folder to search, the picture cannot be found. The child count below shows that no
    // empty sprite is left behind.
    ze::FileUtils::getInstance()->setSearchPaths({"no-such-folder"});
    ze::Layer* parent = addLayer();
    EXPECT_EQ(LoadScene::actHand(parent, {10, 10}), nullptr);
    EXPECT_EQ(LoadScene::actHandMove(parent, {10, 10}), nullptr);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_NE(logText().find("no pointing hand"), std::string::npos);
}

TEST_F(EffectTimingTest, AFailedLookUpPassedInIsLoggedNotFollowed)
{
    // Each helper gets a null node in turn. Reaching the log checks shows that none followed the
    // pointer; the two lines looked for stand for one motion and one mask.
    LoadScene::actEnterX(nullptr);
    LoadScene::actExitX(nullptr);
    LoadScene::actEnterY(nullptr);
    LoadScene::actExitY(nullptr, nullptr);
    LoadScene::actShake(nullptr);
    EXPECT_EQ(LoadScene::actHand(nullptr, {0, 0}), nullptr);
    EXPECT_EQ(LoadScene::actHandMove(nullptr, {0, 0}), nullptr);
    LoadScene::createColorbgBlur(nullptr, {0, 0}, {});
    LoadScene::createColorbgBlurSmall(nullptr, {0, 0}, 1, {});
    LoadScene::createColorbgHollow(nullptr, {0, 0}, {10, 10}, {}, 0, true);
    EXPECT_NE(logText().find("PanelMotion::shake: no node given"), std::string::npos);
    EXPECT_NE(logText().find("TutorialMask::hollow: no node given"), std::string::npos);
}

TEST_F(EffectTimingTest, ALiftWithoutACallBackJustLeaves)
{
    ze::Node* node = addNode({50, 100});
    LoadScene::actExitY(node, nullptr);
    // Well past the end of the lift at 0.121, so a missing call back has had its chance to do
    // harm.
    stepTo(0.2);
    EXPECT_EQ(node->getPosition(), ze::Vec2(50, 1060));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}
