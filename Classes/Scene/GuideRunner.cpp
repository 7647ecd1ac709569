#include "Scene/GuideRunner.h"

#include <cstdio>
#include <string>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GameBox.h"
#include "Scene/GoalPanel.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayEffects.h"
#include "Scene/PlayHost.h"
#include "Scene/PlayNodes.h"
#include "Scene/PropBar.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/ui/Button.h"

namespace {

using TouchType = ze::ui::Widget::TouchEventType;

constexpr int kCloseTag = 0x6763;  // the closing slide of a guide that slides out
constexpr float kCircleHalf = 64;  // half the guide circle picture

// What a clear-spot guide does when its spot is touched, besides removing itself.
struct SpotOutcome {
    bool unlock;        // the board takes the touch
    bool start;         // the clock starts
    int raiseCounter;   // the level-mode tutorial counter is raised to this (and saved); -1 none
    int levelProp;      // propsCallBack(slot); -1 none
    int challengeProp;  // propsChallenge(slot); -1 none
    int next;           // the guide that follows; -1 none
};

struct HollowRow {
    GuideRunner::Spot spot;
    SpotOutcome outcome;
};

// The clear-spot guides. Spots lie over cells (65.25 a side) or prop buttons of the first-play
// boards, which are dealt so that the spots fall on the fruits each guide points at.
const HollowRow kHollows[] = {
    {{1, {335, 82, 65, 130}, false, true, {350, 192}, true, 0}, {true, false, -1, -1, -1, -1}},
    {{3, {134, 16, 89, 64}, false, false, {148, 52}, false, 0}, {false, false, -1, 1, -1, 4}},
    {{4, {205, 342, 65, 65}, false, false, {216, 390}, true, 0}, {true, false, -1, -1, -1, 5}},
    {{5, {207, 211, 65, 65}, false, false, {216, 258}, true, 2}, {true, true, -1, -1, -1, -1}},
    {{7, {335, 82, 65, 130}, false, true, {350, 192}, true, 0}, {true, false, -1, -1, -1, -1}},
    {{9, {225, 10, 89, 64}, false, false, {258, 61}, false, 0}, {false, false, -1, -1, 2, 10}},
    {{10, {205, 342, 65, 65}, false, false, {216, 390}, true, 0}, {true, true, -1, -1, -1, -1}},
    {{13, {230, 16, 89, 64}, true, false, {252, 52}, false, 0}, {false, false, -1, 2, -1, 14}},
    {{14, {272, 275, 65, 130}, false, true, {284, 390}, true, 0}, {true, true, 1, -1, -1, -1}},
    {{15, {337, 16, 89, 64}, true, false, {355, 52}, false, 0}, {false, false, -1, 3, -1, 16}},
    {{16, {205, 342, 65, 65}, false, false, {216, 390}, true, 0}, {true, true, 2, -1, -1, -1}},
    {{17, {442, 16, 89, 64}, true, false, {463, 52}, false, 0}, {true, false, -1, 4, -1, -1}},
    {{18, {336, 211, 65, 130}, false, true, {346, 328}, true, 0}, {true, true, -1, -1, -1, -1}},
    {{20, {336, 211, 65, 130}, false, true, {346, 328}, true, 0}, {true, true, -1, -1, -1, -1}},
};

// The 49-second guides that show the add-time prop (slot 0) while the play is paused.
const ze::Rect kAddTimeSpot(18, 9, 89, 64);
const ze::Vec2 kAddTimeHand(47, 57);

const HollowRow* hollowRow(int number)
{
    for (const HollowRow& row : kHollows) {
        if (row.spot.number == number)
            return &row;
    }
    return nullptr;
}

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

std::string numbered(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

ze::Sprite* addHand(ze::Node* guide, bool drag, const ze::Vec2& at)
{
    ze::Sprite* hand = drag ? LoadScene::actHandMove(guide, at) : LoadScene::actHand(guide, at);
    if (hand)
        hand->setName("hand");  // both kinds answer to one name
    return hand;
}

// A layout that waits 540 to the left and slides in; null (logged) when the file is missing.
ze::Node* slideInLayout(ze::Node* guide, const char* file)
{
    ze::Node* layout = PlayNodes::loadLayout(file);
    if (!layout)
        return nullptr;
    layout->setPosition(-GuideRunner::kSlideDistance, 0);
    guide->addChild(layout, 1);
    layout->runAction(ze::MoveBy::create(GuideRunner::kSlideSeconds, ze::Vec2(GuideRunner::kSlideDistance, 0)));
    return layout;
}

void setButtonLook(ze::Node* button, const std::string& picture, float scale)
{
    if (!button)
        return;
    button->setScale(scale);
    if (auto* b = dynamic_cast<ze::ui::Button*>(button))
        b->loadTextureNormal(picture);
}

}  // namespace

void GuideRunner::attach(ze::Node* dialogLayer) { m_dialogLayer = dialogLayer; }

bool GuideRunner::isShowing() const { return current() != nullptr; }

ze::Node* GuideRunner::current() const { return m_dialogLayer ? m_dialogLayer->getChildByTag(kGuideTag) : nullptr; }

void GuideRunner::touchEnded(bool tap)
{
    const GameBox* box = m_host.board();
    if (!box)
        return;
    if (tap) {
        if (!box->isStarted) {
            if (m_guideStep == 0)
                show(1);
            if (m_guideStep == 7)
                show(7);
        }
        return;
    }
    if (m_guideStep == 0 && profile()->getIsFirstPlayer_mapGame() == -1) {
        m_guideStep = 1;
        show(2);
    }
    if (m_guideStep == 7) {
        m_guideStep = 8;
        show(8);
    }
}

void GuideRunner::removeGuide()
{
    if (ze::Node* guide = current())
        guide->removeFromParent();
}

bool GuideRunner::isTutorialLevel(int level, int counter)
{
    return session().curMode == CurMode_gate && session().curLevel == level && profile()->getIsFirstPlayer_mapGame() == counter;
}

ze::Node* GuideRunner::openGuide(int number)
{
    if (!m_dialogLayer)
        return nullptr;
    if (isShowing()) {
        ze::log("newGuide%d: another guide is on show; it stays", number);
        return nullptr;
    }
    ze::log("newGuide%d", number);
    ze::Node* guide = ze::Node::create();
    guide->setName(numbered("newGuide%d", number));
    m_dialogLayer->addChild(guide, 0, kGuideTag);
    return guide;
}

void GuideRunner::show(int number)
{
    GameBox* box = m_host.board();
    if (!box)
        return;
    switch (number) {
    case 0:
        clockGuide();
        return;
    case 1:
    case 2:
        // Asked for by any tap or drag before the clock runs: only level 1's first play teaches.
        if (box->isStarted || !isTutorialLevel(1, -1))
            return;
        if (number == 2) {
            scoreGuide();
            return;
        }
        break;
    case 6:
    case 11:
        propHintGuide(number);
        return;
    case 7:
        m_guideStep = 7;
        break;
    case 8:
        challengeScoreGuide();
        return;
    default:
        break;
    }
    const HollowRow* row = hollowRow(number);
    if (!row)
        return;
    const SpotOutcome outcome = row->outcome;
    ze::Node* guide = hollowGuide(row->spot, [this, outcome] {
        removeGuide();
        GameBox* board = m_host.board();
        if (outcome.unlock)
            board->setLock(false);
        if (outcome.raiseCounter >= 0) {
            AllUserData* data = profile();
            if (data->getIsFirstPlayer_mapGame() < outcome.raiseCounter)
                data->setIsFirstPlayer_mapGame(outcome.raiseCounter);
            data->saveData();
        }
        if (outcome.levelProp >= 0)
            m_props.propsCallBack(outcome.levelProp);
        if (outcome.challengeProp >= 0)
            m_props.propsChallenge(outcome.challengeProp);
        if (outcome.start)
            board->isStarted = true;
        if (outcome.next >= 0)
            show(outcome.next);
    });
    // The first plays of challenge types 1 and 2 introduce their combo tiles.
    if (guide && (number == 18 || number == 20)) {
        ze::Node* layout = slideInLayout(guide, "f_newguide/props_intro_C.csb");
        PlayNodes::child(PlayNodes::child(layout, "bg"), number == 18 ? "zi0" : "zi1")->setVisible(true);
    }
}

ze::Node* GuideRunner::hollowGuide(const Spot& spot, const std::function<void()>& onSpot)
{
    ze::Node* guide = openGuide(spot.number);
    if (!guide)
        return nullptr;
    const TouchType wanted = spot.onBegan ? TouchType::BEGAN : TouchType::ENDED;
    LoadScene::createColorbgHollow(
        guide, spot.rect.origin, spot.rect.size,
        [this, wanted, onSpot](ze::Ref*, TouchType type) {
            if (type != wanted || !isShowing())
                return;
            // A copy: removing the guide destroys the mask that holds this handler.
            const std::function<void()> act = onSpot;
            act();
        },
        0, spot.swallow);
    if (spot.handDelay <= 0) {
        addHand(guide, spot.dragHand, spot.hand);
        return guide;
    }
    const std::string name = guide->getName();
    m_host.playNode()->runAction(ze::Sequence::create(ze::DelayTime::create(spot.handDelay), ze::CallFunc::create([this, name, spot] {
        ze::Node* shown = current();
        if (shown && shown->getName() == name)
            addHand(shown, spot.dragHand, spot.hand);
    })));
    return guide;
}

void GuideRunner::blurGuide(int number, const ze::Vec2& circle, const ze::Vec2& hand, int next)
{
    ze::Node* guide = openGuide(number);
    if (!guide)
        return;
    auto close = [this, next] {
        removeGuide();
        show(next);
    };
    LoadScene::createColorbgBlur(guide, circle, [this, close](ze::Ref*, TouchType type) {
        if (type != TouchType::ENDED || !isShowing())
            return;
        const auto act = close;  // a copy: the mask holding this handler goes with the guide
        act();
    });
    LoadScene::actHand(guide, hand);
    guide->runAction(ze::Sequence::create(ze::DelayTime::create(kAutoCloseSeconds), ze::CallFunc::create(close)));
}

void GuideRunner::clockGuide()
{
    ze::log("void GameScene::newGuide0()");
    blurGuide(0, ze::Vec2(11, 858), ze::Vec2(62, 920), 1);
}

void GuideRunner::scoreGuide()
{
    // The circle sits on the score label wherever the layout puts it.
    ze::Node* label = m_effects.scoreLabel();
    const ze::Vec2 centre = label ? m_host.playNode()->convertToNodeSpace(label->convertToWorldSpaceAR(ze::Vec2())) : ze::Vec2(508, 699);
    const ze::Vec2 circle(centre.x - kCircleHalf, centre.y - kCircleHalf);
    blurGuide(2, circle, circle + ze::Vec2(40, 64), 3);
    if (!isShowing() || !label)
        return;
    auto* grow = ze::ScaleBy::create(0.4f, 2);
    auto* shrink = ze::ScaleBy::create(0.4f, 0.5f);
    label->runAction(ze::Sequence::create(grow, shrink, grow->clone(), shrink->clone()));
}

void GuideRunner::propHintGuide(int number)
{
    GameBox* box = m_host.board();
    // The add-time lesson belongs to level 1's first play (the board has just moved its counter
    // on to 0) and to the first challenge.
    if (box->clock.inAwardTime() || (number == 6 && !isTutorialLevel(1, 0)))
        return;
    m_host.pauseGame();
    ze::log("hand ----------------pauseGame()-----------------");
    const bool level = number == 6;
    hollowGuide({number, kAddTimeSpot, true, false, kAddTimeHand, true, 0}, [this, level] {
        ze::Node* guide = current();
        ze::Node* hand = guide ? guide->getChildByName("hand") : nullptr;
        if (!hand)
            return;
        ze::log("hand ----------------------------------------------------");
        setButtonLook(m_props.propButton(0), level ? "f_plist/fruit_P_0_C.png" : "f_challenge/challenge_p00.png", PropBar::kPressScale);
        m_props.propsColorBg(0);
        hand->removeFromParent();
        // The guide node came after the pause, so its own actions still run.
        guide->runAction(ze::Sequence::create(ze::DelayTime::create(2), ze::CallFunc::create([this, level] {
            setButtonLook(m_props.propButton(0), level ? "f_plist/fruit_P_0.png" : "f_challenge/challenge_pp0.png", 1);
            m_props.propsRemoveColorBg();
            if (level) {
                ze::log("hand ---------------------propsCallBack------------------");
                m_props.propsCallBack(0);
            } else {
                m_props.propsChallenge(0);
            }
            m_host.resumeGame();
            removeGuide();
        })));
    });
}

void GuideRunner::challengeScoreGuide()
{
    ze::Node* play = m_host.playNode();
    play->runAction(ze::Sequence::create(ze::DelayTime::create(1), ze::CallFunc::create([this, play] {
        if (isShowing())
            return;
        m_host.pauseGame();
        // Opened after the pause, so that its own slide and time-out run.
        ze::Node* guide = openGuide(8);
        // The upper circle sits on the target panel wherever the layout puts it.
        ze::Vec2 upper(193, 796);
        if (ze::Node* target = m_goals.challengeGoalPanel()) {
            const ze::Vec2 centre = play->convertToNodeSpace(target->convertToWorldSpaceAR(ze::Vec2()));
            upper = ze::Vec2(centre.x - kCircleHalf, centre.y - kCircleHalf);
        }
        ze::Node* layout = slideInLayout(guide, "f_newguide/challenge_score.csb");
        auto close = [this, layout] {
            ze::Node* shown = current();
            if (!shown || shown->getActionByTag(kCloseTag))
                return;
            auto finish = ze::CallFunc::create([this] {
                removeGuide();
                m_host.resumeGame();
                show(9);
            });
            ze::Action* slide = layout ? static_cast<ze::Action*>(ze::Sequence::create(
                                             ze::DelayTime::create(kSlideSeconds), finish))
                                       : static_cast<ze::Action*>(finish);
            if (layout)
                layout->runAction(ze::MoveBy::create(kSlideSeconds, ze::Vec2(-kSlideDistance, 0)));
            slide->setTag(kCloseTag);
            shown->stopAllActions();
            shown->runAction(slide);
        };
        auto onTouch = [close](ze::Ref*, TouchType type) {
            if (type != TouchType::ENDED)
                return;
            const auto act = close;  // a copy: the mask holding this handler goes with the guide
            act();
        };
        LoadScene::createColorbgBlurSmall(guide, ze::Vec2(374, 103), 1, onTouch);
        LoadScene::createColorbgBlurSmall(guide, upper, 0, onTouch);
        guide->runAction(ze::Sequence::create(ze::DelayTime::create(kAutoCloseSeconds), ze::CallFunc::create(close)));
    })));
}
