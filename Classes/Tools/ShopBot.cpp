/*
 * Plays the shop dialogs by polling: each tick searches the running scene for a dialog to answer
 * and presses its button after a button has been on offer for kThinkSeconds. The dialogs are tried
 * in a fixed order, exit, gift, buy, mall, and the first kind found decides alone, even when it
 * offers nothing to press.
 */
#include "Tools/ShopBot.h"

#include <string>

#include "Data/PublicApi.h"
#include "Dialogs/DialogNodes.h"
#include "Dialogs/UI_BuyLayer.h"
#include "Dialogs/UI_ExitLayer.h"
#include "Dialogs/UI_GiftLayer.h"
#include "Dialogs/UI_MallLayer.h"
#include "Scene/LoadScene.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Scheduler.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

// The search tests five levels in all, the starting node and four below it.
constexpr int kSearchDepth = 4;  // screen, container, dialog, dialog over it

// The top-most shop dialog under node (the last found in drawing order), or null.
template <typename T>
T* topMost(ze::Node* node, int depth)
{
    T* found = dynamic_cast<T*>(node);
    if (depth == 0)
        return found;
    for (ze::Node* child : node->getChildren())
        if (T* deeper = topMost<T>(child, depth - 1))
            found = deeper;
    return found;
}

// A button scaled down to a tenth or less counts as absent, even though its visible flag is still
// set.
bool pressable(const ze::Node* button) { return button && button->isVisible() && button->getScaleX() > 0.1f; }

}  // namespace

ShopBot& ShopBot::bot()
{
    static ShopBot instance;
    return instance;
}

void ShopBot::start(uint64_t seed)
{
    // The reset drops the think time, the finger and the last decision of an earlier run; it also
    // resets m_random, so the seed must be set after it.
    bot() = ShopBot();
    bot().m_random = ze::SeededRandom(seed);
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&bot(), 1003, false, [](float dt) { bot().tick(dt); });
}

void ShopBot::stop() { ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&bot()); }

ze::Node* ShopBot::target(const char*& what)
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    if (!running || running->getChildByTag(LoadScene::kLayerTag))
        return nullptr;
    if (auto* exit = topMost<UI_ExitLayer>(running, kSearchDepth)) {
        what = "stays";
        return DialogNodes::find(DialogNodes::find(exit->panel(), "bg"), "cancle");
    }
    auto* gift = topMost<UI_GiftLayer>(running, kSearchDepth);
    if (!gift)
        m_decided = nullptr;  // a later offer may sit at the same address: it gets a draw of its own
    if (gift) {
        if (gift->pendingRequest() != 0)
            return nullptr;  // the host is paying
        // One draw per offer: target() runs every tick, and a new draw each time would make the
        // bot waver between the two buttons while it thinks.
        if (m_decided != gift) {
            m_decided = gift;
            // An offer without a pressable close button short-circuits the test and uses up no
            // random number.
            m_take = !pressable(gift->closeButton()) || m_random.next() < kTakeChance;
        }
        what = m_take ? "takes the bag" : "declines the bag";
        return m_take ? gift->mainButton() : gift->closeButton();
    }
    if (auto* buy = topMost<UI_BuyLayer>(running, kSearchDepth)) {
        if (buy->getChildByTag(UI_BuyLayer::kMallOverTag))
            return nullptr;
        const bool affordable = PublicApi::GetInstance()->getUserData()->getGoldCount() >=
                                buy->count() * UI_BuyLayer::unitPrice(buy->kind());
        what = affordable ? "buys with gold" : "closes the buy dialog";
        return DialogNodes::find(buy, affordable ? "buy" : "exit");
    }
    if (auto* mall = topMost<UI_MallLayer>(running, kSearchDepth)) {
        what = "leaves the mall";
        return DialogNodes::find(mall, "exit");
    }
    return nullptr;
}

void ShopBot::tick(float dt)
{
    // A press is lifted on a later tick, and nothing else is chosen in that tick.
    if (m_finger.liftIfDown())
        return;
    const char* what = "";
    ze::Node* button = target(what);
    // Any tick without a button starts the wait again from zero.
    m_idle = button ? m_idle + dt : 0;
    if (!button || m_idle < kThinkSeconds)
        return;
    m_idle = 0;
    ze::log("autoplay: the player %s", what);
    m_finger.press(button);
}
