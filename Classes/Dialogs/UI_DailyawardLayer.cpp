/*
 * Shows a cycle of nine daily prizes and pays out the current one. The profile's day counter links
 * the steps: initPanel marks the slots by it, and collect pays the prize at that position, moves
 * the counter on and saves. Both buttons end in leave, which closes the dialog once and sets the
 * flag that stops a later payment.
 */
#include "Dialogs/UI_DailyawardLayer.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/RewardSlots.h"
#include "Dialogs/WindowShade.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"

namespace {

constexpr const char* kLayoutFile = "f_dailyrewardAbackpack/dailyreward.csb";
// Each pair is a prop id and its amount, in day order from 0: day 1 gives two of prop 0.
constexpr UI_DailyawardLayer::Prize kCycle[UI_DailyawardLayer::kDays] = {
    {1, 1}, {0, 2}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {0, 1}, {1, 1}, {4, 1},
};

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

}  // namespace

UI_DailyawardLayer::Prize UI_DailyawardLayer::dayPrize(int day)
{
    // The double remainder also brings negative days into 0..8: -1 becomes 8, and 9 becomes 0.
    return kCycle[((day % kDays) + kDays) % kDays];
}

UI_DailyawardLayer* UI_DailyawardLayer::create(int kind)
{
    auto* layer = new UI_DailyawardLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

void UI_DailyawardLayer::onEnter()
{
    ze::Layer::onEnter();
    WindowShade::shadeMargins(this, 150);
}

bool UI_DailyawardLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    RewardSlots::Layout layout;
    // Without its layout the dialog is not created.
    if (!RewardSlots::load(kLayoutFile, {"exit", "sure"}, layout))
        return false;
    m_panel = layout.panel;
    m_bg = layout.bg;
    RewardSlots::dropIn(this, layout);
    initPanel();
    initButtons();
    return true;
}

void UI_DailyawardLayer::initPanel()
{
    ze::Node* listview = DialogNodes::find(m_bg, "listview");
    RewardSlots::freeze(listview);
    // With the counter at 3, slots 0 to 2 are marked as collected, slot 3 gets the frame and the
    // today mark, and the rest show only their prizes.
    const int today = profile()->getContinuesDays();
    for (int day = 0; day < kDays; ++day) {
        ze::Node* slot = RewardSlots::slot(listview, day / RewardSlots::kColumns, day % RewardSlots::kColumns);
        const Prize prize = dayPrize(day);
        // The frame is added before the prize picture at the same place, so that it lies beneath
        // it.
        if (day == today)
            RewardSlots::addPicture(slot, "f_dailyrewardAbackpack/drAbp_f1.png", RewardSlots::kPicturePlace, "frame");
        if (ze::Node* picture = RewardSlots::addPicture(slot, "f_wheel/wheel_prpos" + std::to_string(prize.prop) + ".png",
                                                        RewardSlots::kPicturePlace, "prize"))
            picture->setTag(prize.prop);
        RewardSlots::addCount(slot, prize.count);
        if (day < today)
            RewardSlots::addPicture(slot, "f_dailyrewardAbackpack/drAbp_zi2.png", ze::Vec2(22, 61), "collected");
        if (day == today)
            RewardSlots::addPicture(slot, "f_dailyrewardAbackpack/drAbp_zi1.png", ze::Vec2(15, 67), "today");
    }
}

void UI_DailyawardLayer::initButtons()
{
    // The buttons' handlers take the dialog by plain pointer: a reference held by its own child
    // would keep it alive for ever.
    DialogButtons::wire(DialogNodes::find(m_bg, "exit"), ze::Vec2(0.9f, 0.9f), [this] {
        // Leaving this way pays nothing and does not touch the counter, so the same prize stays
        // current.
        DialogButtons::click();
        SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
        leave();
    }, "exit");
    DialogButtons::wire(DialogNodes::find(m_bg, "sure"), DialogButtons::kDialogPress, [this] {
        DialogButtons::click();
        collect();
    }, "sure", true);
}

void UI_DailyawardLayer::collect()
{
    // A release that reaches the dialog after it closed (two quick taps) pays nothing more.
    if (m_closed)
        return;
    AllUserData* user = profile();
    const int counter = user->getContinuesDays();
    if (counter < 0 || counter >= kDays)
        ze::log("UI_DailyawardLayer: the streak counter %d is outside 0..8; paying day %d", counter,
                ((counter % kDays) + kDays) % kDays);
    // The day is brought into range before use, and the next one wraps: day 8 pays one of prop 4
    // and stores 0. Prize and counter are saved together before the dialog closes.
    const int day = ((counter % kDays) + kDays) % kDays;
    const Prize prize = dayPrize(day);
    user->addPropsCount(prize.prop, prize.count);
    user->setContinuesDays((day + 1) % kDays);
    user->saveData();
    leave();
}

void UI_DailyawardLayer::leave()
{
    if (m_closed)
        return;
    // The flag is set before the removal, so any later call finds the dialog closed.
    m_closed = true;
    // Removal may drop the last reference to the dialog; this one keeps it alive until the method
    // returns.
    ze::RefPtr<UI_DailyawardLayer> keep(this);
    removeFromParent();
}
