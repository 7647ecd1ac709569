/*
 * Runs the prize wheel: one draw fixes the angle and with it the prize, the prize is paid and
 * saved, and only then is the turn shown. The start button leads through spin, runRotateAction and
 * getProbability; after that, actions call endLottery and closeAfterPrize in turn. m_resultIndex
 * is -1 until the draw and isn't reset afterwards, so from then on neither spin nor leave does
 * anything. The title scene is taken from the parent; without one, its guide and timer calls are
 * skipped.
 */
#include "Dialogs/UI_WheelLayer.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/PulseButton.h"
#include "Dialogs/WindowShade.h"
#include "Scene/LoadScene.h"
#include "Scene/StartScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace {

constexpr const char* kLayoutFile = "f_wheel/wheel.csb";
const ze::Vec2 kHandPlace(252, 269);
const ze::Vec2 kPrizeStart(335, 480);

// By segment index. Segments 1 and 5 both pay two of prop 3.
constexpr UI_WheelLayer::Prize kPrizes[UI_WheelLayer::kSegments] = {
    {4, 1, 4}, {3, 2, 3}, {2, 1, 2}, {0, 2, 0}, {1, 1, 1}, {3, 2, 3},
};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

}  // namespace

// Cuts 0 to 60 into six unequal bands, each with its own stopping angle. The widths are 8, 10, 10,
// 7, 15 and 10, so with an even draw 120 degrees comes up 15 times in 60 and 180 degrees 7 times.
// A border value belongs to the lower band: 8 gives 360, 8.5 gives 300.
int UI_WheelLayer::angleFor(float x)
{
    if (x >= 0 && x <= 8)
        return 360;
    if (x > 8 && x <= 18)
        return 300;
    if (x > 18 && x <= 28)
        return 240;
    if (x > 28 && x <= 35)
        return 180;
    if (x > 35 && x <= 50)
        return 120;
    if (x > 50 && x <= 60)
        return 60;
    ze::log("UI_WheelLayer: draw %g is outside [0, 60]; the wheel stops on segment 0", static_cast<double>(x));
    return 360;
}

int UI_WheelLayer::spinAngle(float x, bool firstWheelDone)
{
    // Until the first wheel is done the draw is ignored and the angle is 180, so the first prize
    // is fixed.
    return firstWheelDone ? angleFor(x) : 180;
}

UI_WheelLayer::Prize UI_WheelLayer::prizeOf(int index)
{
    // The second remainder is for negative indexes, since -1 % 6 is -1 in C++: adding 6 gives 5,
    // the last segment. An index of 7 becomes 1, then 7, then 1 again.
    return kPrizes[((index % kSegments) + kSegments) % kSegments];
}

UI_WheelLayer* UI_WheelLayer::create(int kind)
{
    auto* layer = new UI_WheelLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

void UI_WheelLayer::onEnter()
{
    ze::Layer::onEnter();
    WindowShade::shadeMargins(this, 185);
}

bool UI_WheelLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    m_layout = DialogNodes::loadLayout(kLayoutFile);
    m_panel = DialogNodes::require(m_layout, "Panel_main");
    if (!m_panel)
        return false;
    for (const char* name : {"exit", "start", "Panel_bg", "Panel_bg_k0"}) {
        if (!DialogNodes::require(m_panel, name))
            return false;
    }
    if (!DialogNodes::require(DialogNodes::require(m_panel, "bg0"), "bg1"))
        return false;
    m_layout->setPosition(0, 960);
    LoadScene::actEnterY(m_layout);
    addChild(m_layout);
    m_resultIndex = -1;
    initButtons();
    return true;
}

StartScene* UI_WheelLayer::title() const
{
    return dynamic_cast<StartScene*>(getParent());
}

void UI_WheelLayer::initButtons()
{
    // The buttons' handlers take the wheel by plain pointer: a reference held by its own child
    // would keep it alive for ever.
    DialogButtons::wire(DialogNodes::find(m_panel, "exit"), ze::Vec2(0.9f, 0.9f), [this] {
        DialogButtons::click();
        SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
        leave();
    }, "exit");

    // The holder carries the guiding hand. It is made even when no hand is shown, because spin
    // removes it without a test.
    m_holder = ze::Node::create();
    m_panel->addChild(m_holder, 1);
    if (!profile()->getIsFirstWheel()) {
        DialogNodes::find(m_panel, "Panel_bg")->setVisible(false);
        DialogNodes::find(m_panel, "Panel_bg_k0")->setVisible(true);
        LoadScene::actHand(m_holder, kHandPlace);
    }

    PulseButton::wire(DialogNodes::find(m_panel, "start"), 1.1f, DialogButtons::kDialogPress, [this] {
        DialogButtons::click();
        spin();
    }, "start");
}

void UI_WheelLayer::leave()
{
    // Once the disc turns the prize is already paid; the wheel leaves by itself after the show.
    if (m_leaving || m_resultIndex >= 0)
        return;
    m_leaving = true;
    ze::RefPtr<UI_WheelLayer> self(this);
    LoadScene::actExitY(m_layout, ze::CallFunc::create([self] { self->removeFromParent(); }));
}

void UI_WheelLayer::spin()
{
    if (m_leaving || m_resultIndex >= 0)
        return;
    DialogNodes::find(m_panel, "Panel_bg")->setVisible(true);
    if (ze::Node* guide = DialogNodes::find(m_panel, "Panel_bg_k0"))
        guide->removeFromParent();
    m_holder->removeFromParent();
    m_holder = nullptr;
    setButtonState();
    runRotateAction();
}

// Returns the angle and also sets m_resultIndex, which runRotateAction reads for the prize and
// endLottery for its picture, so it must run before either of them uses it.
int UI_WheelLayer::getProbability()
{
    const float x = static_cast<float>(ze::CRandom::fraction()) * 60.0f;
    const int angle = spinAngle(x, profile()->getIsFirstWheel());
    m_resultIndex = indexOf(angle);
    ze::log("curIndex = %d", m_resultIndex);
    return angle;
}

void UI_WheelLayer::setButtonState()
{
    DialogNodes::find(m_panel, "exit")->setVisible(false);
    ze::Node* start = DialogNodes::find(m_panel, "start");
    start->stopAllActions();
    // An action stopped midway can leave the button at an in-between scale, so the scale is set
    // back to 1.
    start->setScale(1.0f);
    if (auto* button = dynamic_cast<ze::ui::Widget*>(start))
        button->setEnabled(false);
}

void UI_WheelLayer::runRotateAction()
{
    const int angle = getProbability();
    // The turn is used up and its prize paid before the disc moves: closing the game during the
    // spin neither loses the prize nor leaves the turn to be taken again.
    AllUserData* user = profile();
    const Prize prize = prizeOf(m_resultIndex);
    user->addPropsCount(prize.prop, prize.count);
    user->setIsFirstWheel(true);
    user->setIsLimitWheel(false);
    user->setWheelTimer(0);
    session().wheelTimer = 0;
    user->saveData();

    ze::RefPtr<UI_WheelLayer> self(this);
    // A longer way gets more time: 60 degrees take 3.2 seconds, 360 take 4.2. The three turns
    // before it add up to 1440 + 720 + 360 = 2520 degrees, seven full rounds, so this last angle
    // alone decides where the disc stops.
    const float lastTurn = 3.0f + 0.2f * static_cast<float>(angle / 60);
    DialogNodes::find(DialogNodes::find(m_panel, "bg0"), "bg1")
        ->runAction(ze::Sequence::create(
            ze::RotateBy::create(1.5f, 1440), ze::RotateBy::create(1.5f, 720), ze::RotateBy::create(2.5f, 360),
            ze::EaseSineOut::create(ze::RotateBy::create(lastTurn, static_cast<float>(angle))),
            ze::CallFunc::create([self] {
                SoundManager::GetInstance()->playWave("snd_won1.ogg", false, 0);
                self->endLottery();
            })));
}

void UI_WheelLayer::endLottery()
{
    ze::Director* director = ze::Director::getInstance();
    // The visible area's corners are converted to this layer's own coordinates, so the shade
    // covers the whole area wherever the layer itself stands.
    const ze::Vec2 low = convertToNodeSpace(director->getVisibleOrigin());
    const ze::Vec2 high = convertToNodeSpace(director->getVisibleOrigin() +
                                             ze::Vec2(director->getVisibleSize().width, director->getVisibleSize().height));
    auto* shade = ze::LayerColor::create(ze::Color4B(0, 0, 0, 127), high.x - low.x, high.y - low.y);
    shade->setPosition(low);
    addChild(shade);

    const Prize prize = prizeOf(m_resultIndex);
    if (ze::Sprite* picture = DialogNodes::sprite("f_wheel/wheel_prpos" + std::to_string(prize.picture) + ".png")) {
        picture->setPosition(kPrizeStart);
        addChild(picture);
        picture->runAction(ze::Spawn::create(
            ze::BezierTo::create(1.2f, {ze::Vec2(270, 262), ze::Vec2(280, 700), ze::Vec2(280, 370)}),
            ze::Sequence::create(ze::DelayTime::create(1.2f), ze::FadeOut::create(0.5f))));
    }
    ze::RefPtr<UI_WheelLayer> self(this);
    // The 1.7 seconds are the picture's 1.2 of flight plus 0.5 of fading. The wait runs on the
    // layer, so the wheel closes even when no picture could be made.
    runAction(ze::Sequence::create(ze::DelayTime::create(1.7f), ze::CallFunc::create([self] { self->closeAfterPrize(); })));
}

void UI_WheelLayer::closeAfterPrize()
{
    StartScene* start = title();
    if (start && !profile()->getIsFirstPlayer_map())
        start->newGuide1();
    ze::RefPtr<UI_WheelLayer> self(this);
    LoadScene::actExitY(m_layout, ze::CallFunc::create([self] {
        AllUserData* user = profile();
        // The values reset before the spin are reset again, so a change made to them during the
        // show doesn't reach initWheelTimer. The removal comes last because title() needs the
        // parent.
        user->setIsLimitWheel(false);
        user->setWheelTimer(0);
        session().wheelTimer = 0;
        user->saveData();
        if (StartScene* owner = self->title())
            owner->initWheelTimer();
        ze::logDebug("-----------------------------------__wheelTimer = %d", static_cast<int>(session().wheelTimer));
        self->removeFromParent();
    }));
}
