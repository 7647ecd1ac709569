#include "NavigationFixture.h"

#include <algorithm>

#include "Data/Session.h"
#include "Scene/LoadScene.h"
#include "Scene/SceneChange.h"
#include "Scene/StartScene.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

struct ChangeCase {
    SceneChangeEnum type;
    int screen;
    int outgoing;
    float newFade;       // 0: the new screen shows at once
    bool keepsColorBg;   // its "colorBg" child keeps its look
    float outgoingFade;  // 0: the outgoing screen's children are left alone
    float removeAfter;
    bool delayOnScene;
};

const ChangeCase kCases[] = {
    {START_TO_MAIN, ScreenTag::Map, ScreenTag::Title, 0.5f, true, 0.5f, 0.5f, false},
    {MAIN_TO_GAME, ScreenTag::Play, ScreenTag::Map, 0, false, 0.2f, 0.2f, false},
    {GAME_TO_MAIN, ScreenTag::Map, ScreenTag::Play, 0.2f, false, 0.2f, 0.5f, false},
    {START_TO_CHALLENGE, ScreenTag::Challenge, ScreenTag::Title, 0.2f, false, 0.2f, 0.2f, false},
    {CHALLENGE_TO_START, ScreenTag::Title, ScreenTag::Challenge, 0.2f, false, 0.2f, 0.2f, false},
    {MAIN_TO_START, ScreenTag::Title, ScreenTag::Map, 0.2f, false, 0.2f, 0.2f, false},
    {CHALLENGE_TO_GAME, ScreenTag::Play, ScreenTag::Challenge, 0, false, 0, 0.2f, false},
    {GAME_TO_CHALLENGE, ScreenTag::Challenge, ScreenTag::Play, 0, false, 0.2f, 0.1f, true},
};

int frames(float seconds)
{
    return static_cast<int>(seconds * 60 + 0.5f);
}

}  // namespace

// Every row of the change table: on the first frame after the loading layer is added the new
// screen is built on top and fades in (all but "colorBg" when leaving the title for the map),
// the outgoing screen's children run their fade, and the outgoing screen and the loading layer
// go exactly when the row's delay has run, on the loading layer or, for the return to the
// challenge screen, on the scene.
TEST_F(NavigationTest, EveryChangeBuildsFadesAndRemovesOnTime)
{
    for (int tag = ScreenTag::Title; tag <= ScreenTag::Challenge; ++tag)
        useTestScreen(tag);
    for (const ChangeCase& c : kCases) {
        SCOPED_TRACE("change " + std::to_string(c.type));
        ze::Node* outgoing = runScreen(c.outgoing);
        ASSERT_NE(outgoing, nullptr);
        for (ze::Node* child : outgoing->getChildren())
            child->setOpacity(0);  // so that the fade the outgoing screen runs shows

        ASSERT_TRUE(LoadScene::request(c.type));
        EXPECT_FALSE(LoadScene::request(c.type)) << "a second change while one is under way";
        ze::Node* loading = scene()->getChildByTag(LoadScene::kLayerTag);
        ASSERT_NE(loading, nullptr);

        frame();
        ze::Node* next = nullptr;
        for (ze::Node* child : scene()->getChildren())
            if (child->getTag() == c.screen && child != outgoing)
                next = child;
        ASSERT_NE(next, nullptr) << "built on the first frame";
        const auto& children = scene()->getChildren();
        EXPECT_GT(std::find(children.begin(), children.end(), next), std::find(children.begin(), children.end(), outgoing))
            << "on top of the outgoing screen";
        ze::Node* colorBg = next->getChildren()[0];
        ze::Node* other = next->getChildren()[1];
        // The fades and the delay start at once: this frame is their first.
        const int firstStep = static_cast<int>(255 / (c.newFade * 60) + 1);
        if (c.newFade > 0) {
            EXPECT_LE(other->getOpacity(), firstStep);
            EXPECT_EQ(colorBg->getOpacity() == 255, c.keepsColorBg);
        } else {
            EXPECT_EQ(other->getOpacity(), 255);
            EXPECT_EQ(colorBg->getOpacity(), 255);
        }
        ze::Node* delayRunner = c.delayOnScene ? static_cast<ze::Node*>(scene()) : loading;
        EXPECT_EQ(delayRunner->getNumberOfRunningActions(), 1u);

        const int removeFrames = frames(c.removeAfter);
        ze::Node* outgoingChild = outgoing->getChildren()[1];
        for (int f = 2; f < removeFrames; ++f) {
            frame();
            if (f == 5) {  // before the shortest fade (0.2 s) and the shortest delay (0.1 s) end
                if (c.newFade > 0) {
                    EXPECT_GT(other->getOpacity(), 20);
                    EXPECT_LT(other->getOpacity(), 255);
                } else {
                    EXPECT_EQ(other->getOpacity(), 255);
                }
                if (c.outgoingFade > 0) {
                    EXPECT_GT(outgoingChild->getOpacity(), 20) << "the outgoing screen runs its fade";
                    EXPECT_LT(outgoingChild->getOpacity(), 255);
                } else {
                    EXPECT_EQ(outgoingChild->getOpacity(), 0);
                }
            }
        }
        EXPECT_NE(outgoing->getParent(), nullptr) << "still there a frame before the delay ends";
        EXPECT_NE(scene()->getChildByTag(LoadScene::kLayerTag), nullptr);
        frame();
        EXPECT_EQ(scene()->getChildByTag(LoadScene::kLayerTag), nullptr) << "gone after " << c.removeAfter << " s";
        EXPECT_EQ(other->getOpacity(), 255) << "faded in by the time the outgoing screen goes";
        EXPECT_EQ(colorBg->getOpacity(), 255);
        EXPECT_EQ(scene()->getChildrenCount(), 1u);
        EXPECT_EQ(scene()->getChildren().front(), next);
    }
}

// A change whose screen is not part of the build, or that no screen asks for, leaves the screen
// as it is, with a line saying so, and the next change can be asked for.
TEST_F(NavigationTest, AChangeToAMissingScreenLeavesTheScreenUsable)
{
    useTestScreen(ScreenTag::Title);
    ScreenRegistry::Factory challenge = ScreenRegistry::add(ScreenTag::Challenge, nullptr);
    ze::Node* title = runScreen(ScreenTag::Title);
    EXPECT_FALSE(LoadScene::canChangeTo(START_TO_CHALLENGE));
    ASSERT_TRUE(LoadScene::request(START_TO_CHALLENGE));
    frame();
    EXPECT_EQ(scene()->getChildByTag(LoadScene::kLayerTag), nullptr);
    ASSERT_EQ(scene()->getChildrenCount(), 1u);
    EXPECT_EQ(scene()->getChildren().front(), title);
    EXPECT_NE(logText().find("the challenge screen (tag 14) is not part of this build"), std::string::npos);

    ASSERT_TRUE(LoadScene::request(static_cast<SceneChangeEnum>(5)));
    frame();
    EXPECT_EQ(scene()->getChildByTag(LoadScene::kLayerTag), nullptr);
    EXPECT_NE(logText().find("the change 5 cannot be made"), std::string::npos);
    ScreenRegistry::add(ScreenTag::Challenge, challenge);
}

// Title -> map -> title: the title that comes back is a new one, built from its layout again,
// and the animation data the first title took with it is registered again on demand.
TEST_F(NavigationTest, TitleToMapToTitleMakesANewTitle)
{
    useTestScreen(ScreenTag::Map);
    user()->setIsFirstPlayer(true);
    ze::RefPtr<ze::Node> first(runScreen(ScreenTag::Title));
    ASSERT_NE(dynamic_cast<StartScene*>(first.get()), nullptr);
    ze::ArmatureDataManager* animations = ze::ArmatureDataManager::getInstance();
    EXPECT_TRUE(animations->isFileRegistered("fengm_girl/fengm_girl.ExportJson"));

    tap(static_cast<StartScene*>(first.get())->getPanelMain()->getChildByName("starttomap"));
    EXPECT_EQ(session().curMode, CurMode_gate);
    step(0.6f);
    EXPECT_EQ(scene()->getChildByTag(ScreenTag::Title), nullptr);
    ASSERT_NE(scene()->getChildByTag(ScreenTag::Map), nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    first.reset();  // the first title is gone with its animation data
    EXPECT_FALSE(ze::ArmatureDataManager::getInstance()->isFileRegistered("fengm_girl/fengm_girl.ExportJson"));

    ASSERT_TRUE(LoadScene::request(MAIN_TO_START));
    step(0.3f);
    auto* second = dynamic_cast<StartScene*>(scene()->getChildByTag(ScreenTag::Title));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(scene()->getChildByTag(ScreenTag::Map), nullptr);
    EXPECT_TRUE(ze::ArmatureDataManager::getInstance()->isFileRegistered("fengm_girl/fengm_girl.ExportJson"));
    EXPECT_NE(second->getPanelMain()->getChildByName("girlarmature"), nullptr);
}
