/*
 * Plays the challenge story as a chain of panels and then hands over to the game. initDialog
 * builds one panel as a layer on the story layer, and addListener moves on to the next at a touch
 * or after a set time. The last panel has no listener: it plays the boss's entrance, whose end
 * calls bossArrived, and chooseGuide then either starts the board or shows a guide. attach must
 * come first, since no panel is built without a story layer.
 */
#include "Scene/StoryPanels.h"

#include <cstdio>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Data/Session.h"
#include "Scene/CompanionMeters.h"
#include "Scene/GameBox.h"
#include "Scene/GuideRunner.h"
#include "Scene/PlayAnimation.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "Scene/SisterFight.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

namespace {

constexpr uint8_t kShadeOpacity = 127;

// The story's speech: the bubble's stated point, where its picture's centre lies, and the centre
// of its text. The stated points lie level with the characters' heads, so each bubble hangs
// above them from its point: the sister's (tail down and right, to her) across the left of the
// top edge, the girl's (mirrored, tail down and left) across the right, with its tail over her.
struct Speech {
    ze::Vec2 frameAt;
    ze::Vec2 frameCentre;
    ze::Vec2 textAt;
    ze::Vec2 textCentre;
};
constexpr Speech kSisterSpeech = {{264, 863}, {202, 910}, {251, 869}, {194, 916}};
constexpr Speech kGirlSpeech = {{186, 847}, {364, 910}, {193, 855}, {372, 916}};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

ze::LayerColor* blackLayer(uint8_t opacity) { return ze::LayerColor::create(ze::Color4B(0, 0, 0, opacity), 540, 960); }

// Places sprite at point with the anchor that puts its picture's centre at centre.
void hangAt(ze::Sprite* sprite, const ze::Vec2& point, const ze::Vec2& centre)
{
    // The anchor moves away from the middle by the distance from centre to point, as a share of
    // the size. The sister's frame has its point at x 264 and its centre at 202, so a picture 248
    // wide gets 0.5 + 62 / 248 = 0.75. An empty picture keeps its anchor, which avoids dividing by
    // zero.
    const ze::Size& size = sprite->getContentSize();
    if (size.width > 0 && size.height > 0)
        sprite->setAnchorPoint(ze::Vec2(0.5f + (point.x - centre.x) / size.width, 0.5f + (point.y - centre.y) / size.height));
    sprite->setPosition(point);
}

}  // namespace

void StoryPanels::attach(ze::Node* storyLayer, ze::Node* panelTop)
{
    m_storyLayer = storyLayer;
    m_panelTop = panelTop;
}

ze::Node* StoryPanels::addStoryGirl(ze::Node* layer, const char* movement)
{
    ze::Node* girl = m_fight.addGirl(layer);
    PlayAnimation::play(PlayNodes::child(girl, "girl0"), movement, true);
    return girl;
}

// The shade darkens what was added to the layer before it; characters and speech added afterwards
// stay bright. The order of the calls in each panel therefore decides who stands out.
ze::Node* StoryPanels::addShade(ze::Node* layer)
{
    ze::Node* shade = blackLayer(kShadeOpacity);
    layer->addChild(shade);
    return shade;
}

void StoryPanels::addSpeech(ze::Node* layer, int text, bool mirrored)
{
    const Speech& speech = mirrored ? kGirlSpeech : kSisterSpeech;
    ze::Sprite* frame = PlayNodes::sprite("f_plist/plot/plot_frame.png", true);
    hangAt(frame, speech.frameAt, speech.frameCentre);
    // Only the bubble is mirrored; the words are a separate sprite because flipped text could not
    // be read.
    frame->setFlippedX(mirrored);
    frame->setName("speechFrame");
    layer->addChild(frame);
    char name[48];
    std::snprintf(name, sizeof name, "f_plist/plot/plot_zi%d.png", text);
    ze::Sprite* words = PlayNodes::sprite(name, true);
    hangAt(words, speech.textAt, speech.textCentre);
    words->setName("speechText");
    layer->addChild(words);
}

void StoryPanels::initDialog(int panel)
{
    if (!m_storyLayer || panel < 0 || panel > kLastPanel) {
        ze::log("initDialog: no story panel %d", panel);
        return;
    }
    const bool firstChallenge = profile()->getIsFirstPlayer_challengeGame() == -1;
    // Opacity cascades to children, so each panel's darkening is a backdrop beside the
    // characters rather than their parent.
    ze::Layer* layer = ze::Layer::create();
    // Panels 0 to 2 set this back to 0 because they add a shade of their own. Two layers at 127
    // would let only about a quarter of the light through instead of half.
    ze::LayerColor* backdrop = blackLayer(firstChallenge ? kShadeOpacity : 0);
    layer->addChild(backdrop);
    layer->setTag(kPanelTag);
    char name[32];
    std::snprintf(name, sizeof name, "storyPanel%d", panel);
    layer->setName(name);
    m_storyLayer->addChild(layer);
    ze::log("initDialog = %d", panel);

    SisterFight& fight = m_fight;
    switch (panel) {
    case 0: {
        if (session().curMode != CurMode_gate)
            m_companions.showCompanions(false);
        // The boss and the girl go behind the shade, so the sister, who speaks here, is the bright
        // one.
        fight.addBoss(layer);
        addStoryGirl(layer, "xiguozi");
        addShade(layer);
        fight.addSister(layer);
        backdrop->setOpacity(0);
        addSpeech(layer, 0, false);
        addListener(layer, 1);
        break;
    }
    case 1:
        fight.addSister(layer);
        fight.addBoss(layer);
        addShade(layer);
        backdrop->setOpacity(0);
        addStoryGirl(layer, "shibai");
        SoundManager::GetInstance()->playWave("fruit_Over_nv_ku.mp3", false, 0);
        addListener(layer, 2);
        break;
    case 2:
        fight.addSister(layer);
        addShade(layer);
        backdrop->setOpacity(0);
        // The boss is added after the shade this time, so only the sister is dimmed while the girl
        // speaks.
        fight.addBoss(layer);
        addStoryGirl(layer, "shibai");
        addSpeech(layer, 1, true);
        addListener(layer, 3);
        break;
    case 3: {
        fight.addSister(layer);
        ze::Node* boss = fight.addBoss(layer);
        ze::Node* girl = addStoryGirl(layer, "shibai");
        girl->runAction(ze::MoveBy::create(0.2f, ze::Vec2(-300, 0)));
        // The girl and the boss slide 300 to the left together. The listener and the speech wait
        // for the end of the slide, so a touch cannot skip the panel while they are moving.
        boss->runAction(ze::Sequence::create(ze::MoveBy::create(0.2f, ze::Vec2(-300, 0)), ze::CallFunc::create([this, layer] {
            addListener(layer, 4);
            addSpeech(layer, 2, false);
        })));
        break;
    }
    default: {
        fight.addSister(layer);
        // The entrance goes into the top panel, not into this layer, so removing the layer does
        // not remove it and bossArrived has to do both.
        ze::Node* entrance = fight.addBossEnter(m_panelTop);
        // This cuts off sounds still playing from earlier panels, such as the one panel 1 starts.
        SoundManager::GetInstance()->stopAllWave();
        SoundManager::GetInstance()->playWave("fruit_boss_enter.mp3", false, 0);
        PlayAnimation::play(entrance, PlayAnimation::kFirstMovement, false, [this, layer, entrance] { bossArrived(layer, entrance); });
        break;
    }
    }
}

void StoryPanels::addListener(ze::Node* layer, int next)
{
    if (!layer)
        return;
    StoryPanels* scene = this;
    auto* touch = ze::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [scene, layer, next](ze::Touch*, ze::Event*) {
        // A layer without a parent has already been left, so the touch is swallowed but does not
        // advance the story a second time.
        if (!layer->getParent())
            return true;
        ze::log("listener begin");
        // This cancels the waiting timer, which would otherwise call for the same next panel
        // again.
        layer->stopAllActions();
        layer->removeFromParent();
        scene->initDialog(next);
        return true;
    };
    layer->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, layer);
    layer->runAction(ze::Sequence::create(ze::DelayTime::create(kPanelSeconds), ze::CallFunc::create([scene, layer, next] {
        layer->removeFromParent();
        scene->initDialog(next);
    })));
}

void StoryPanels::bossArrived(ze::Node* layer, ze::Node* entrance)
{
    m_fight.bossArrives();
    // The entrance and the last panel (with its stand-in sister) give way to the play.
    entrance->removeFromParent();
    if (layer->getParent())
        layer->removeFromParent();
    chooseGuide();
}

void StoryPanels::chooseGuide()
{
    AllUserData* data = profile();
    const int c = data->getIsFirstPlayer_challengeGame();
    const int t = session().curChallengeType;
    // The counter is saved before the guide shows, so a game closed during the guide does not show
    // it again.
    auto raiseTo = [this, data](int counter, int guide) {
        data->setIsFirstPlayer_challengeGame(counter);
        data->saveData();
        m_guides.show(guide);
    };
    GameBox* box = m_host.board();
    // The counter holds the highest challenge type introduced so far, with -1 for none, and only
    // rises. From -1, type 1 goes straight to counter 1 and guide 18, and type 2 to counter 2 and
    // guide 20. With counter 0 and type 0, or counter 2 and type 2, nothing new is due and the
    // board starts at once. When a guide is shown, the board is not started here.
    if (c < 0 && t == 0)
        raiseTo(0, 7);
    else if (c < 1 && t == 1)
        raiseTo(1, 18);
    else if (c > 1 || t != 2)
        box->isStarted = true;
    else
        raiseTo(2, 20);
}
