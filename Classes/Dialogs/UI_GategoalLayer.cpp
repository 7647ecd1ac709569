/*
 * Plays a timed banner from one action sequence started in initWithKind: it drops in, rests, sends
 * off its goals, slides on down and removes itself. initPanel picks the content from m_kind and
 * the session's play mode; flyGoals reads the same two again 0.9 s later and hands each goal
 * picture, or the target label, to fly. There the node moves to the banner's parent, so its flight
 * no longer depends on the banner, and on landing it has the play scene show its panel.
 */
#include "Dialogs/UI_GategoalLayer.h"

#include <algorithm>
#include <string>

#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogNodes.h"
#include "Scene/GameScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ScrollView.h"

namespace {

// Both tables are indexed by the number of goals less one; the fewer the goals, the further right
// the row begins.
constexpr float kListX[4] = {190, 147, 109, 64};
constexpr float kEndOffset[4] = {114, 66, 43, 0};
constexpr const char* kFadeSound = "fruit_ui_fadein.wav";

// Keeps the table index within 0 to 3: no goals count as one, six count as four.
int clampGoals(int goals) { return std::clamp(goals, 1, 4); }

}  // namespace

const ze::Vec2 UI_GategoalLayer::kTargetStart(270, 418);
const ze::Vec2 UI_GategoalLayer::kTargetEnd(200, 920);

float UI_GategoalLayer::goalListX(int goals) { return kListX[clampGoals(goals) - 1]; }

ze::Vec2 UI_GategoalLayer::flightStart(int goals, int i)
{
    // 39 is the picture's x inside its slot and 110 the step between slots. Goal 1 of 2 starts at
    // 147 + 39 + 110 = 296.
    return ze::Vec2(goalListX(goals) + 39 + 110.0f * static_cast<float>(i), kFlightY);
}

ze::Vec2 UI_GategoalLayer::flightEnd(int goals, int i)
{
    // Goal 1 of 2 lands at 66 + 168 + 77 = 311.
    return ze::Vec2(kEndOffset[clampGoals(goals) - 1] + 168 + 77.0f * static_cast<float>(i), kLandingY);
}

UI_GategoalLayer* UI_GategoalLayer::create(int kind)
{
    auto* layer = new UI_GategoalLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

bool UI_GategoalLayer::initWithKind(int kind)
{
    if (!ze::Layer::init())
        return false;
    DialogNodes::loadSheets();
    ze::Node* layout = DialogNodes::loadLayout("f_gategoal/gategoal.csb");
    m_panel = DialogNodes::require(layout, "Panel_main");
    m_bg = DialogNodes::require(m_panel, "bg");
    if (!m_bg || !DialogNodes::require(m_bg, "goal_listview"))
        return false;
    SoundManager::GetInstance()->playWave(kFadeSound, false, 0);
    m_kind = kind;
    addChild(layout);
    m_bg->setPositionY(m_bg->getPositionY() + kRaise);
    if (auto* list = dynamic_cast<ze::ui::ScrollView*>(DialogNodes::find(m_bg, "goal_listview")))
        list->setScrollBarEnabled(false);

    // The counted pointer keeps the banner alive through its own removal, and goes when the finite
    // sequence does: 0.2 s in, 0.7 at rest, 0.8 for the flights, 0.2 out. Both moves go down by
    // kRaise, so the banner leaves on the side opposite to where it came in.
    ze::RefPtr<UI_GategoalLayer> self(this);
    m_bg->runAction(ze::Sequence::create(
        ze::EaseSineOut::create(ze::MoveBy::create(0.2f, ze::Vec2(0, -kRaise))), ze::DelayTime::create(0.7f),
        ze::CallFunc::create([self] { self->flyGoals(); }), ze::DelayTime::create(0.8f),
        ze::CallFunc::create([] { SoundManager::GetInstance()->playWave(kFadeSound, false, 0); }),
        ze::EaseSineIn::create(ze::MoveBy::create(0.2f, ze::Vec2(0, -kRaise))),
        ze::CallFunc::create([self] { self->removeFromParent(); })));
    initPanel();
    initButtons();
    return true;
}

void UI_GategoalLayer::initPanel()
{
    auto show = [this](const char* name) {
        if (ze::Node* node = DialogNodes::find(m_bg, name))
            node->setVisible(true);
    };
    // A combination with no branch below, such as goals met in a challenge, reveals no caption.
    const bool level = session().curMode == CurMode_gate;
    const bool challenge = session().curMode == CurMode_challenge;
    if (m_kind == KGATEGOAL_START && level) {
        const int goals = clampGoals(session().goalSum);
        ze::Node* list = DialogNodes::find(m_bg, "goal_listview");
        list->setPositionX(goalListX(goals));
        for (int i = 0; i < goals; ++i) {
            ze::Node* item = DialogNodes::find(list, "fruit" + std::to_string(i));
            if (!item)
                continue;
            if (ze::Sprite* frame = DialogNodes::sprite("f_gategoal/gategoal_f0.png")) {
                frame->setPosition(40.5f, 39.5f);
                item->addChild(frame);
            }
            if (ze::Sprite* fruit = DialogNodes::sprite("f_s0/fruit_" + std::to_string(session().goalValue[i][0]) + ".png")) {
                fruit->setPosition(39, 38);
                // flyGoals looks the picture up by this name; the frame has none and stays on the
                // banner.
                fruit->setName("guoo");
                item->addChild(fruit);
            }
        }
        show("zi0");
        show("zi1");
    } else if (m_kind == KGATEGOAL_START && challenge) {
        show("zi0");
        show("zi2");
        DialogNodes::setText(DialogNodes::find(m_bg, "label"), std::to_string(challengeTarget(session().curChallengeType)));
    } else if (m_kind == KGATEGOAL_MET && level) {
        show("zi3");
    }
    // The target label belongs to the challenge start only.
    if (ze::Node* label = DialogNodes::find(m_bg, "label"))
        label->setVisible(m_kind == KGATEGOAL_START && challenge);
}

void UI_GategoalLayer::flyGoals()
{
    if (m_kind != KGATEGOAL_START)
        return;
    if (session().curMode == CurMode_gate) {
        const int goals = clampGoals(session().goalSum);
        ze::Node* list = DialogNodes::find(m_bg, "goal_listview");
        for (int i = 0; i < goals; ++i) {
            // A goal whose picture could not be made is passed over, and without a flight its
            // panel is not revealed from here.
            ze::Node* picture = DialogNodes::find(DialogNodes::find(list, "fruit" + std::to_string(i)), "guoo");
            if (picture)
                fly(picture, flightStart(goals, i), flightEnd(goals, i), i);
        }
    } else if (session().curMode == CurMode_challenge) {
        if (ze::Node* label = DialogNodes::find(m_bg, "label"))
            fly(label, kTargetStart, kTargetEnd, 0);
    }
}

void UI_GategoalLayer::fly(ze::Node* picture, const ze::Vec2& from, const ze::Vec2& to, int panel)
{
    ze::Node* container = getParent();
    if (!container) {
        ze::log("UI_GategoalLayer: the banner has no container to fly the goals into");
        return;
    }
    // Without this reference, taking the picture out of the banner could free it before the
    // container holds it. The flight starts after the move because leaving a parent stops a node's
    // running actions.
    ze::RefPtr<ze::Node> keep(picture);
    picture->removeFromParent();
    picture->setPosition(from);
    container->addChild(picture, 1);
    ze::RefPtr<ze::Node> scene(container->getParent());
    // Shrinking takes 0.8 s, as do the 0.1 s dip and the 0.7 s flight together, so size and place
    // settle at the same moment. The picture goes only after its panel is revealed.
    picture->runAction(ze::Spawn::create(
        ze::ScaleTo::create(0.8f, 0.65f),
        ze::Sequence::create(ze::EaseSineIn::create(ze::MoveBy::create(0.1f, ze::Vec2(0, -20))),
                             ze::EaseSineIn::create(ze::MoveTo::create(0.7f, to)), ze::CallFunc::create([scene, panel] {
                                 if (auto* play = dynamic_cast<GameScene*>(scene.get()))
                                     play->visiblePanelById(panel);
                             }),
                             ze::RemoveSelf::create())));
}
