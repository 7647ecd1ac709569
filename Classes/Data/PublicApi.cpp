/*
 * Creates the service object on first use, gives it the player profile, and turns a dialog kind
 * into a new layer. A request for a dialog passes through three stages: the replacement maker if
 * one is set, then the unavailable marks, then the switch over the kinds. Callers must be ready
 * for a null layer.
 */
#include "Data/PublicApi.h"

#include "Data/AllUserData.h"
#include "Data/Session.h"
#include "Dialogs/UI_AddtimeLayer.h"
#include "Dialogs/UI_BackpackLayer.h"
#include "Dialogs/UI_BuyLayer.h"
#include "Dialogs/UI_DailyawardLayer.h"
#include "Dialogs/UI_ExitLayer.h"
#include "Dialogs/UI_FirstloginLayer.h"
#include "Dialogs/UI_GategoalLayer.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_GiftLayer.h"
#include "Dialogs/UI_LotteryDraw.h"
#include "Dialogs/UI_MallLayer.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Dialogs/UI_PauseLayer.h"
#include "Dialogs/UI_SetupLayer.h"
#include "Dialogs/UI_WheelLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

PublicApi* PublicApi::m_pInstance = nullptr;

PublicApi* PublicApi::GetInstance()
{
    if (!m_pInstance) {
        // The pointer is stored before setUp runs, so a nested GetInstance during set-up gets this
        // object instead of building a second one.
        m_pInstance = new PublicApi();
        m_pInstance->setUp();
    }
    return m_pInstance;
}

// Defined here because the header only forward-declares AllUserData, and unique_ptr needs the
// complete type to delete it.
PublicApi::~PublicApi() = default;

void PublicApi::setUp()
{
    m_userData = std::make_unique<AllUserData>();
    // Prices a host has sent already stay: on a phone the host may answer before the first dialog.
    for (auto& price : session().host.giftPrice)
        if (price == 0)
            price = 25;
}

ze::Layer* PublicApi::createLayer(LayerNode kind, int arg)
{
    // The maker comes first, so it can supply a kind that is marked unavailable.
    if (m_layerMaker)
        if (ze::Layer* made = m_layerMaker(kind, arg))
            return made;
    // The range is tested before the bitset is indexed, since its operator[] does not check
    // bounds. LAYER_GIFT is the highest kind; a higher one needs this bound and the bitset's size
    // raised.
    if (kind >= 0 && kind <= LAYER_GIFT && m_unavailable[kind]) {
        ze::log("PublicApi: the dialog of kind %d could not be set up", static_cast<int>(kind));
        return nullptr;
    }
    switch (kind) {
    case LAYER_OVERGATEMODE:
        return UI_OverGateModeLayer::create(arg);
    case LAYER_PAUSE:
        return UI_PauseLayer::create(arg);
    case LAYER_GATES:
        return UI_GatesLayer::create(arg);
    case LAYER_GATEGOAL:
        return UI_GategoalLayer::create(arg);
    case LAYER_FIRSTLOGIN:
        return UI_FirstloginLayer::create(arg);
    case LAYER_SETUP:
        return UI_SetupLayer::create(arg);
    case LAYER_MALL:
        return UI_MallLayer::create(arg);
    case LAYER_BUY:
        return UI_BuyLayer::create(arg);
    case LAYER_GIFT:
        return UI_GiftLayer::create();
    case LAYER_EXIT:
        return UI_ExitLayer::create(arg);
    case LAYER_WHEEL:
        return UI_WheelLayer::create(arg);
    case LAYER_LOTTERYDRAW:
        return UI_LotteryDraw::create();
    case LAYER_DAILYAWARD:
        return UI_DailyawardLayer::create(arg);
    case LAYER_BACKPACK:
        return UI_BackpackLayer::create(arg);
    case LAYER_ADDTIME:
        return UI_AddtimeLayer::create(arg);
    }
    ze::log("PublicApi: no dialog of kind %d", static_cast<int>(kind));
    return nullptr;
}

// A tm counts years from 1900 and months from 0, so 115 and 0 become 2015 and 1. Undo both shifts
// before passing the result to mktime or strftime.
std::tm PublicApi::GetCurTime() const
{
    std::tm now = ze::Clock::localTime();
    now.tm_year += 1900;
    now.tm_mon += 1;
    return now;
}
