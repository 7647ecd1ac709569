/*
 * Fills a grid of reward slots from the player's prop counts and closes with a slide-out.
 * RewardSlots supplies the layout, the slots and the drop-in, while this code decides which props
 * appear and with which picture. The grid is filled once, during creation, so later stock changes
 * do not show in a bag that is already open.
 */
#include "Dialogs/UI_BackpackLayer.h"

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/SoundManager.h"
#include "Dialogs/DialogButtons.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/RewardSlots.h"
#include "Dialogs/WindowShade.h"
#include "Scene/LoadScene.h"
#include "engine/actions/Actions.h"
#include "engine/base/RefPtr.h"

namespace {

constexpr const char* kLayoutFile = "f_dailyrewardAbackpack/backpack.csb";
constexpr int kLevelProps = 5;  // props 0..4 play on the map's levels, 5..8 in the challenge

}  // namespace

std::string UI_BackpackLayer::propPicture(int prop)
{
    // Challenge pictures are numbered from 1 for prop 5: prop 4 gives fruit_P_4 and prop 5 gives
    // challenge_pp1.
    if (prop < kLevelProps)
        return "f_plist/fruit_P_" + std::to_string(prop) + ".png";
    return "f_challenge/challenge_pp" + std::to_string(prop - 4) + ".png";
}

float UI_BackpackLayer::propScale(int prop)
{
    return prop < kLevelProps ? 1.0f : 0.71f;
}

UI_BackpackLayer* UI_BackpackLayer::create(int kind)
{
    auto* layer = new UI_BackpackLayer();
    return DialogNodes::finishCreate(layer, layer->initWithKind(kind));
}

void UI_BackpackLayer::onEnter()
{
    ze::Layer::onEnter();
    WindowShade::shadeMargins(this, 150);
}

bool UI_BackpackLayer::initWithKind(int)
{
    if (!ze::Layer::init())
        return false;
    RewardSlots::Layout layout;
    if (!RewardSlots::load(kLayoutFile, {"exit"}, layout))
        return false;
    // The nodes are stored before initPanel() and initButtons(), which search under m_bg, and the
    // sheets are loaded before any prop picture is made.
    m_layout = layout.root;
    m_panel = layout.panel;
    m_bg = layout.bg;
    DialogNodes::loadSheets();
    RewardSlots::dropIn(this, layout);
    initPanel();
    initButtons();
    return true;
}

void UI_BackpackLayer::initPanel()
{
    ze::Node* listview = DialogNodes::find(m_bg, "listview");
    RewardSlots::freeze(listview);
    const std::map<int, int>& props = PublicApi::GetInstance()->getUserData()->allProps;
    // Counts the slots used, apart from the prop id, so props the player lacks leave no gap:
    // owning only props 0 and 3 fills slots 0 and 1.
    int next = 0;
    for (int prop = 0; prop < AllUserData::kPropCount; ++prop) {
        // A prop may be missing from the map or present with a count below 1; both mean it is not
        // owned.
        const auto owned = props.find(prop);
        if (owned == props.end() || owned->second < 1)
            continue;
        // Division gives the row and the remainder the column, so the slot numbered kColumns
        // starts the second row.
        ze::Node* slot = RewardSlots::slot(listview, next / RewardSlots::kColumns, next % RewardSlots::kColumns);
        ++next;
        // Tagged with its prop, so that the slot tells which prop it shows.
        if (ze::Node* picture = RewardSlots::addPicture(slot, propPicture(prop), RewardSlots::kPicturePlace, "prize",
                                                        propScale(prop)))
            picture->setTag(prop);
        RewardSlots::addCount(slot, owned->second);
    }
}

void UI_BackpackLayer::initButtons()
{
    // The handler takes the dialog by plain pointer: a reference held by its own child would keep
    // it alive for ever.
    DialogButtons::wire(DialogNodes::find(m_bg, "exit"), ze::Vec2(0.9f, 0.9f), [this] {
        // The slide-out takes time and the button stays in place during it, so further presses are
        // dropped to avoid a second exit and sound.
        if (m_closing)
            return;
        m_closing = true;
        DialogButtons::click();
        SoundManager::GetInstance()->playWave("fruit_ui_exit.ogg", false, 0);
        // A counted reference is right here because it lasts only as long as the exit action, and
        // it keeps the dialog alive until the callback has removed it.
        ze::RefPtr<UI_BackpackLayer> self(this);
        LoadScene::actExitY(m_layout, ze::CallFunc::create([self] { self->removeFromParent(); }));
    }, "exit");
}
