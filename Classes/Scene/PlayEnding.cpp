/*
 * Ends a play: show picks the win or loss path, and both lead to showResult, which puts the result
 * dialog up, clears the effect layer and switches input on again. A loss gets there at once; a win
 * first runs timed actions on the scene node: a shade that darkens halfway, a cheer animation and
 * a row of sounds. The end of the cheer, not the sounds, brings the result on. The delayed steps
 * hold their own reference to the board and look its scene up again when they run.
 */
#include "Scene/PlayEnding.h"

#include <string>
#include <vector>

#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Scene/GameBox.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeFully.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"

namespace {

constexpr int kResultTag = 123;
constexpr int kGateModeWon = 0;  // the result screen's won and lost kinds
constexpr int kGateModeLost = 1;

// Read when each step runs: the scene may have let go of the board meanwhile.
ze::Node* sceneNodeOf(const GameBox& box) { return box.scene ? box.scene->getSceneNode() : nullptr; }

}  // namespace

void PlayEnding::show(const ze::RefPtr<GameBox>& box, bool won)
{
    GameBoxDelegate* scene = box->scene;
    if (!scene)
        return;
    // The tag is what marks a result as already up, so a second call leaves that dialog, the props
    // overlay and the music alone.
    ze::Node* dialogs = scene->getDialogLayer();
    if (dialogs && dialogs->getChildByTag(kResultTag))
        return;
    scene->propsRemoveColorBg();
    if (won) {
        celebrateWin(box);
    } else {
        showResult(*box, kGateModeLost);
        scene->updateSmallGirl(1);
    }
    SoundManager::GetInstance()->stopMusic();
}

void PlayEnding::showResult(GameBox& box, int resultKind)
{
    GameBoxDelegate* scene = box.scene;
    if (!scene)
        return;
    if (ze::Node* result = PublicApi::GetInstance()->createLayer(LAYER_OVERGATEMODE, resultKind)) {
        if (ze::Node* dialogs = scene->getDialogLayer())
            dialogs->addChild(result, 0, kResultTag);
    }
    // Takes the shade and the cheer of a win away, now that the result covers the board.
    if (ze::Node* effects = scene->getEffectLayer())
        effects->removeAllChildren();
    // Runs even when no result layer could be made, so that the player is not left with touches
    // switched off.
    ze::Director::getInstance()->getEventDispatcher()->setEnabled(true);
}

void PlayEnding::celebrateWin(const ze::RefPtr<GameBox>& box)
{
    ze::Node* effects = box->scene->getEffectLayer();
    ze::Node* node = sceneNodeOf(*box);
    if (!effects || !node)
        return;
    ze::LayerColor* shade = ze::LayerColor::create(ze::Color4B(0, 0, 0, 255));
    shade->setOpacity(0);
    effects->addChild(shade);
    shade->runAction(ze::FadeIn::create(0.8f));
    // Stopped halfway, the shade stays half dark under the celebration.
    ze::RefPtr<ze::LayerColor> shadeRef(shade);
    node->runAction(ze::Sequence::create(ze::DelayTime::create(0.4f),
                                         ze::CallFunc::create([shadeRef] { shadeRef->stopAllActions(); }), nullptr));

    // These references keep the board and the effect layer alive until the delayed steps have run,
    // whatever the scene lets go of first.
    ze::RefPtr<GameBox> self(box);
    ze::RefPtr<ze::Node> effectsRef(effects);
    node->runAction(ze::Sequence::create(ze::DelayTime::create(0.3f), ze::CallFunc::create([self, effectsRef] {
        ze::ArmatureDataManager::getInstance()->addArmatureFileInfo("wanmeiguoguan_act/wanmeiguoguan_act.ExportJson");
        ze::Armature* cheer = ze::Armature::create("wanmeiguoguan_act");
        // Shared by both ways out of the celebration: the cheer finishing and the cheer not
        // loading.
        auto resultSoon = [self] {
            if (ze::Node* scene = sceneNodeOf(*self))
                scene->runAction(ze::Sequence::create(ze::DelayTime::create(0.1f),
                                                      ze::CallFunc::create([self] { showResult(*self, kGateModeWon); }),
                                                      nullptr));
        };
        if (!cheer) {
            resultSoon();  // no celebration to wait for
            return;
        }
        ze::Size win = ze::Director::getInstance()->getWinSize();
        cheer->setPosition(win.width / 2, win.height / 2);
        effectsRef->addChild(cheer);
        cheer->getAnimation()->setMovementEventCallFunc(
            [resultSoon](ze::Armature* armature, ze::MovementEventType type, const std::string& movement) {
                // Start and loop events arrive here too; reacting to them would bring the result
                // up early.
                if (type != ze::MovementEventType::COMPLETE || movement != "Animation1")
                    return;
                armature->setOpacity(0);
                resultSoon();
            });
        cheer->getAnimation()->play("Animation1");
    }), nullptr));

    // Counted from the call, the four bursts sound at 0.32, 0.72, 1.12 and 1.52 s and the closing
    // sound at 1.92 s.
    std::vector<ze::FiniteTimeAction*> bursts{ze::DelayTime::create(0.32f)};
    for (int i = 0; i < 4; ++i) {
        bursts.push_back(ze::CallFunc::create([] {
            SoundManager::GetInstance()->playWave("fruit_za.mp3", false, 0);
            ze::log("fruit_za.mp3");
        }));
        bursts.push_back(ze::DelayTime::create(0.4f));
    }
    bursts.push_back(ze::CallFunc::create([] { SoundManager::GetInstance()->playWave("fruit_new_wanmgg.ogg", false, 0); }));
    node->runAction(ze::Sequence::createWithVector(bursts));
}
