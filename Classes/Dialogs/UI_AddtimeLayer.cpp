/*
 * Lays an add-time offer over a paused play and ends it through a single exit, exitCallBack(),
 * reached from the exit button, a purchase or the end of the countdown. Setup runs in a fixed
 * order: initPanel() finds the background node that initButtons() searches, and initButtons()
 * creates the label and ring that startCountdown() animates. The play scene is looked up as the
 * parent of this layer's parent, so the layer must hang one container below it. When gold is
 * short, buy() pauses the label and ring, and resumeLabel() sets them going again.
 */
#include "Dialogs/UI_AddtimeLayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/ButtonFeel.h"
#include "Scene/GameScene.h"
#include "Scene/PlayNodes.h"
#include "engine/actions/Actions.h"
#include "engine/actions/ProgressTo.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/ScrollView.h"

namespace {

// Indexed by number of goals minus one: the more goals there are, the further left the list
// starts.
constexpr float kGoalListX[4] = {248, 202, 166, 136};
const ze::Vec2 kBuyPressed(0.910828f, 0.897059f);

// A picture of item at pos, or nothing when the picture cannot be made.
void addPicture(ze::Node* item, const std::string& name, const ze::Vec2& pos)
{
    if (ze::Sprite* picture = PlayNodes::sprite(name, false)) {
        picture->setPosition(pos);
        item->addChild(picture);
    }
}

}  // namespace

UI_AddtimeLayer* UI_AddtimeLayer::create(int offer)
{
    auto* layer = new UI_AddtimeLayer();
    if (!layer->initWithOffer(offer)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Clamping keeps the index inside the table: 0 goals uses the entry for one goal, 248, and 3 goals
// gives 166.
float UI_AddtimeLayer::goalListX(int goals) { return kGoalListX[std::clamp(goals, 1, 4) - 1]; }

bool UI_AddtimeLayer::initWithOffer(int offer)
{
    if (!ze::Layer::init())
        return false;
    ze::Node* layout = PlayNodes::loadLayout("f_addtime/addtime.csb");
    if (!layout)
        return false;
    addChild(layout);
    m_panelMain = PlayNodes::child(layout, "Panel_main");
    m_offer = offer;
    initPanel();
    initButtons();
    return true;
}

ze::Node* UI_AddtimeLayer::bgNode(const char* name) const { return PlayNodes::child(m_bg, name); }

void UI_AddtimeLayer::initPanel()
{
    m_bg = PlayNodes::child(m_panelMain, "bg");
    ze::Node* list = bgNode("goal_listview");
    if (auto* scroll = dynamic_cast<ze::ui::ScrollView*>(list))
        scroll->setScrollBarEnabled(false);
    const SessionValues& s = session();
    if (s.curMode == CurMode_challenge) {
        // While the target is unmet the label shows the distance to it: 30 of 50 gives 20. Once it
        // is met, the distance to the best score is shown instead.
        const bool targetAhead = s.goalCount < s.goalTarget;
        bgNode(targetAhead ? "goal_zi" : "mostHighScore_zi")->setVisible(true);
        ze::Node* label = bgNode("goal_label");
        label->setVisible(true);
        const int missing = targetAhead ? s.goalTarget - s.goalCount : s.mostHighScore - s.goalCount;
        // A score already past the best would give a negative distance, so it is shown as 0.
        PlayNodes::setText(label, std::to_string(std::max(0, missing)));
        return;
    }
    if (s.curMode != CurMode_gate)
        return;
    // The list has places for at most four goals, and the position table has four entries. A sum
    // outside 0..4 is cut to fit and logged, while the session value stays as it is.
    const int goals = std::clamp(s.goalSum, 0, 4);
    if (goals != s.goalSum)
        ze::log("UI_AddtimeLayer: %d goals; showing those that fit", s.goalSum);
    list->setPositionX(goalListX(goals));
    for (int i = 0; i < goals; ++i) {
        ze::Node* item = PlayNodes::find(list, "fruit" + std::to_string(i));
        if (!item)
            continue;
        // In a goal's row, index 0 picks the fruit picture, 1 is the required amount and 2 the
        // amount reached. A goal at 10 of 10 is met, so it gets the other frame and mark and no
        // count; one at 3 of 10 shows "3/10".
        const int reached = s.goalValue[i][2];
        const int required = s.goalValue[i][1];
        const bool open = reached < required;
        addPicture(item, open ? "f_addtime/addtime_f2.png" : "f_addtime/addtime_f1.png", ze::Vec2(37, 36));
        addPicture(item, "f_s0/fruit_" + std::to_string(s.goalValue[i][0]) + ".png", ze::Vec2(42, 38));
        if (open) {
            if (ze::Label* count = ze::Label::createWithBMFont("f_addtime/font_addtime0.fnt",
                                                               std::to_string(reached) + "/" + std::to_string(required))) {
                count->setPosition(38, 10);
                count->setScale(0.44f);
                item->addChild(count);
            }
        }
        addPicture(item, open ? "f_addtime/addtime_p3.png" : "f_addtime/addtime_p2.png", ze::Vec2(64, 60));
    }
}

void UI_AddtimeLayer::initButtons()
{
    // These handlers belong to nodes of this layer, which never outlive it: holding the layer
    // from them would keep it alive for ever.
    UI_AddtimeLayer* self = this;
    ButtonFeel::wire(bgNode("exit"), 0.9f, 1.0f, [self] { self->exitCallBack(); });
    ze::Node* sure = bgNode("sure");
    ButtonFeel::wire(sure, kBuyPressed, 1.0f, [self] { self->buy(); });

    ze::Node* time = PlayNodes::child(sure, "time");
    m_timeLabel = PlayNodes::child(time, "time_label");
    m_ring = ze::ProgressTimer::create(PlayNodes::sprite("f_addtime/addtime_f3.png", true));
    m_ring->setType(ze::ProgressTimer::Type::Radial);
    m_ring->setPosition(25, 25);
    m_ring->setPercentage(100);
    m_ring->setReverseDirection(true);
    time->addChild(m_ring, 0, kRingTag);
    // The ring was added at order 0, so the number has to be raised above it to stay readable.
    m_timeLabel->setLocalZOrder(1);
    startCountdown();
}

void UI_AddtimeLayer::startCountdown()
{
    // The callbacks hold a counted reference because the last one removes the layer from its
    // parent while it is still running.
    ze::RefPtr<UI_AddtimeLayer> self(this);
    std::vector<ze::FiniteTimeAction*> steps;
    for (int i = 0; i < kSteps; ++i) {
        steps.push_back(ze::CallFunc::create([self, i] {
            // Ring and number are driven together: step 0 shows 10 and heads for 90 percent, step
            // 9 shows 1 and heads for 0. The ring's move takes 1 second but a step lasts 0.55 +
            // 0.2 + 0.2 = 0.95, so the previous move is still running and must be stopped before
            // the next one starts.
            self->m_ring->stopAllActions();
            self->m_ring->runAction(ze::ProgressTo::create(1, static_cast<float>((kSteps - 1 - i) * 10)));
            PlayNodes::setText(self->m_timeLabel, std::to_string(kSteps - i));
        }));
        steps.push_back(ze::DelayTime::create(0.55f));
        auto* grow = ze::ScaleBy::create(0.2f, 1.2f);
        steps.push_back(grow);
        // Reversing the growth brings the label back to its starting scale; without it the number
        // would grow by a fifth at each step.
        steps.push_back(grow->reverse());
    }
    // Runs after ten steps, about 9.5 seconds in, and closes the offer just as the exit button
    // does.
    steps.push_back(ze::CallFunc::create([self] { self->exitCallBack(); }));
    ze::Action* countdown = ze::Sequence::createWithVector(steps);
    countdown->setTag(kCountdownTag);
    m_timeLabel->runAction(countdown);
}

void UI_AddtimeLayer::buy()
{
    // A press after closing or an offer number outside 0..2 must not take gold.
    if (m_closed || m_offer < 0 || m_offer > 2)
        return;
    AllUserData* data = PublicApi::GetInstance()->getUserData();
    // Exactly kPrice is enough. The scene gets its seconds before exitCallBack() resumes it, and
    // has to be found while this layer still has a parent.
    if (data->getGoldCount() >= kPrice) {
        data->addGoldCount(-kPrice);
        ze::Node* container = getParent();
        if (auto* scene = dynamic_cast<GameScene*>(container ? container->getParent() : nullptr))
            scene->addTime(kSeconds, m_offer);
        else
            ze::log("UI_AddtimeLayer: not over a play scene; the gold is spent on no clock");
        exitCallBack();
        return;
    }
    // Pausing comes after the mall is known to be open, since its closing is what leads to
    // resumeLabel().
    if (!addMall())
        return;
    m_panelMain->runAction(ze::FadeOut::create(0.1f));
    // The count runs on the label and the sweep on the ring, so each needs its own pause.
    m_timeLabel->pause();
    m_ring->pause();
}

void UI_AddtimeLayer::exitCallBack()
{
    if (m_closed)
        return;
    // Set before anything else happens, so a button press and the end of the count cannot both
    // resume the play.
    m_closed = true;
    ze::Node* container = getParent();
    if (auto* scene = dynamic_cast<GameScene*>(container ? container->getParent() : nullptr))
        scene->resumeGame();
    else
        ze::log("UI_AddtimeLayer: not over a play scene; nothing to resume");
    // Kept last: detaching may release the layer, and the parent was needed above to reach the
    // scene.
    removeFromParent();
}

bool UI_AddtimeLayer::addMall()
{
    // A second press while the mall is open finds it by its tag and counts as success, so two
    // malls are never stacked.
    if (getChildByTag(kMallTag))
        return true;
    ze::Layer* mall = PublicApi::GetInstance()->createLayer(LAYER_MALL, 0);
    if (!mall) {
        // Waiting on a mall that cannot open would freeze the play under a hidden offer.
        ze::log("UI_AddtimeLayer: the mall is not available; the offer stays and its count goes on");
        return false;
    }
    addChild(mall, 0, kMallTag);
    return true;
}

void UI_AddtimeLayer::resumeLabel()
{
    // Undoes the three effects of buy(): both pauses and the panel's fade. Resuming one node alone
    // would leave number and ring out of step.
    m_timeLabel->resume();
    m_ring->resume();
    m_panelMain->runAction(ze::FadeIn::create(0.1f));
}
