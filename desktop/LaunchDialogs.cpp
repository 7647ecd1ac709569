#include "LaunchDialogs.h"

#include "Data/LevelArming.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Dialogs/UI_BuyLayer.h"
#include "Dialogs/UI_MallLayer.h"
#include "Effects/GiftBagRoll.h"
#include "Scene/GameScene.h"
#include "Scene/SceneChange.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

namespace {

struct Placement {
    int zOrder;
    int tag;  // ze::Node::INVALID_TAG: untagged
};

constexpr Placement kOnTop{10, ze::Node::INVALID_TAG};

Placement placementOf(LayerNode kind, int screenTag)
{
    switch (kind) {
    case LAYER_WHEEL:
        return {0, 124};
    case LAYER_SETUP:
        return {0, screenTag == ScreenTag::Map ? 125 : 123};
    case LAYER_DAILYAWARD:
        return {1, 126};
    case LAYER_BACKPACK:
        return {0, 126};
    case LAYER_FIRSTLOGIN:
        return {2, 125};
    case LAYER_GATES:
        return {0, 122};
    case LAYER_EXIT:
        return {GiftBagRoll::kExitDialogZOrder, GiftBagRoll::kExitDialogTag};
    case LAYER_GIFT:
        return {GiftBagRoll::kGiftDialogZOrder, ze::Node::INVALID_TAG};
    case LAYER_MALL:  // the map's shop button, or the challenge screen's
        return screenTag == ScreenTag::Challenge ? Placement{1, UI_MallLayer::kChallengeTag}
                                                 : Placement{0, UI_MallLayer::kMapTag};
    case LAYER_BUY:  // the challenge screen's list or the gates dialog's (the play's bar opens its own)
        return screenTag == ScreenTag::Challenge ? Placement{1, UI_BuyLayer::kChallengeTag}
                                                 : Placement{1, UI_BuyLayer::kGatesTag};
    default:
        return kOnTop;
    }
}

// The gift-bag moment of a screen, which a gift dialog reports back to when it closes.
int giftMomentOf(int screenTag)
{
    switch (screenTag) {
    case ScreenTag::Map:
        return GiftBagRoll::kWhereMap;
    case ScreenTag::Challenge:
        return GiftBagRoll::kWhereChallenge;
    case ScreenTag::Play:
        return GiftBagRoll::kWhereLevelPlay;
    default:
        return GiftBagRoll::kWhereTitle;
    }
}

}  // namespace

void openLaunchDialogs(ze::Layer* screen, int screenTag, const std::vector<std::pair<int, int>>& dialogs)
{
    for (const auto& [kindNumber, arg] : dialogs) {
        const auto kind = static_cast<LayerNode>(kindNumber);
        auto* play = dynamic_cast<GameScene*>(screen);
        if (kind == LAYER_ADDTIME && play) {  // the play pauses under its offer
            play->addTimeCallback(arg);
            continue;
        }
        if (kind == LAYER_PAUSE && play) {
            play->pauseCallback();
            continue;
        }
        if (kind == LAYER_BUY && play) {  // as a prop button without stock does
            play->props().addBuy(arg);
            continue;
        }
        if (kind == LAYER_GIFT)  // a gift dialog reads the moment it was offered at
            session().giftWhere = giftMomentOf(screenTag);
        if (kind == LAYER_GATES)  // the map arms the chosen level before it opens the gates
            LevelArming::arm();
        // Checked before the dialog is made: a dialog made and never shown keeps the actions it
        // started in its set-up, and with them itself, for ever.
        Placement place = placementOf(kind, screenTag);
        ze::Node* parent = screen;
        if (kind == LAYER_OVERGATEMODE && play) {  // where the board puts it when the play ends
            parent = play->getDialogLayer();
            place = {0, GameScene::kResultTag};
        }
        if (kind == LAYER_GIFT)
            place.zOrder = GiftBagRoll::giftDialogZOrderOn(screen);
        if (place.tag != ze::Node::INVALID_TAG && parent->getChildByTag(place.tag)) {
            ze::log("--dialog %d=%d: the screen already shows a dialog with tag %d", kindNumber, arg, place.tag);
            continue;
        }
        ze::Layer* dialog = PublicApi::GetInstance()->createLayer(kind, arg);
        if (!dialog) {
            if (kind == LAYER_GIFT)
                session().giftWhere = -1;
            ze::log("--dialog %d=%d: no such dialog in this build; the screen stays as it is", kindNumber, arg);
            continue;
        }
        parent->addChild(dialog, place.zOrder, place.tag);
    }
}
