#include "Data/PublicApi.h"

#include "Data/AllUserData.h"
#include "Data/Session.h"
#include "Dialogs/UI_GategoalLayer.h"
#include "Dialogs/UI_BackpackLayer.h"
#include "Dialogs/UI_DailyawardLayer.h"
#include "Dialogs/UI_GatesLayer.h"
#include "Dialogs/UI_LotteryDraw.h"
#include "Dialogs/UI_OverGateModeLayer.h"
#include "Dialogs/UI_PauseLayer.h"
#include "Dialogs/UI_WheelLayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

PublicApi* PublicApi::m_pInstance = nullptr;

PublicApi* PublicApi::GetInstance()
{
    if (!m_pInstance) {
        m_pInstance = new PublicApi();
        m_pInstance->setUp();
    }
    return m_pInstance;
}

void PublicApi::setUp()
{
    m_userData = new AllUserData();
    for (auto& price : session().host.giftPrice)
        price = 25;
}

ze::Layer* PublicApi::createLayer(LayerNode kind, int arg)
{
    if (m_layerMaker)
        if (ze::Layer* made = m_layerMaker(kind, arg))
            return made;
    switch (kind) {
    case LAYER_OVERGATEMODE:
        return UI_OverGateModeLayer::create(arg);
    case LAYER_PAUSE:
        return UI_PauseLayer::create(arg);
    case LAYER_GATES:
        return UI_GatesLayer::create(arg);
    case LAYER_GATEGOAL:
        return UI_GategoalLayer::create(arg);
    case LAYER_WHEEL:
        return UI_WheelLayer::create(arg);
    case LAYER_LOTTERYDRAW:
        return UI_LotteryDraw::create();
    case LAYER_DAILYAWARD:
        return UI_DailyawardLayer::create(arg);
    case LAYER_BACKPACK:
        return UI_BackpackLayer::create(arg);
    case LAYER_MALL:
    case LAYER_SETUP:
    case LAYER_FIRSTLOGIN:
    case LAYER_ADDTIME:
    case LAYER_EXIT:
    case LAYER_BUY:
    case LAYER_GIFT:
        ze::log("PublicApi: the dialog of kind %d is not available in this build", static_cast<int>(kind));
        return nullptr;
    }
    ze::log("PublicApi: no dialog of kind %d", static_cast<int>(kind));
    return nullptr;
}

std::tm PublicApi::GetCurTime() const
{
    std::tm now = ze::Clock::localTime();
    now.tm_year += 1900;
    now.tm_mon += 1;
    return now;
}
