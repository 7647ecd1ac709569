#include "Scene/LoadScene.h"

#include <algorithm>
#include <atomic>
#include <ctime>
#include <tuple>
#include <vector>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Scene/GiftBagHost.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/math/Rect.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Layout.h"

using ze::Rect;
using ze::Size;
using ze::Vec2;

namespace {

// The masks cover the largest design area whatever height the device got.
constexpr float kScreenWidth = 540;
constexpr float kScreenHeight = 960;
constexpr uint8_t kMaskOpacity = 127;
// Stands in for the guide circle's size when its picture is missing, so the mask still works.
constexpr Size kFallbackSpot(128, 128);
const char* const kHandPicture = "f_newguide/newguide_hand.png";
const char* const kCirclePicture = "f_newguide/newguide_circle.png";

// Where-codes of the gift-bag moments that carry on after the roll.
constexpr int kWhereTitle = 0;
constexpr int kWhereMap = 1;
constexpr int kWhereChallenge = 2;
constexpr int kWhereGates = 3;
constexpr int kWhereChallengeDetail = 4;
constexpr int kWhereLevelPlay = 5;
constexpr int kWhereChallengePlay = 6;
constexpr int kWhereLevelWon = 7;
constexpr int kWhereChallengeWon = 8;
constexpr int kWhereTitleBack = 9;
constexpr int kWhereResultBack = 10;

// The title's opening roll happens once per run of the program.
bool s_titleRollDone = false;

// Callers pass nodes they have just made or looked up; a failed look-up is logged, not followed.
bool given(const ze::Node* node, const char* helper)
{
    if (!node)
        ze::log("LoadScene::%s: no node given", helper);
    return node != nullptr;
}

// --- actions -----------------------------------------------------------------------------------

ze::Sprite* createHand(ze::Node* parent, const Vec2& pos)
{
    ze::Sprite* hand = ze::Sprite::create(kHandPicture);
    if (!hand) {
        ze::log("LoadScene: no pointing hand (%s); the guide shows none", kHandPicture);
        return nullptr;
    }
    hand->setAnchorPoint(Vec2(0, 1));  // the fingertip
    hand->setScale(2);
    hand->setOpacity(0);
    hand->setPosition(pos);
    parent->addChild(hand);
    return hand;
}

// The hand appearing and pressing down: fade in while shrinking from 2 to 1.
ze::FiniteTimeAction* handPress()
{
    return ze::Spawn::create(ze::FadeIn::create(0.5f), ze::EaseSineIn::create(ze::ScaleTo::create(0.5f, 1)), nullptr);
}

// --- masks -------------------------------------------------------------------------------------

ze::Node* addPanel(ze::Node* parent, const Rect& rect, uint8_t opacity, const LoadScene::TouchListener* listener,
                   bool swallow)
{
    ze::ui::Layout* panel = ze::ui::Layout::create();
    panel->setBackGroundColorType(ze::ui::Layout::BackGroundColorType::SOLID);
    panel->setBackGroundColor(ze::Color3B::black());
    panel->setBackGroundColorOpacity(opacity);
    // A spot reaching past the screen edge leaves the panel beyond it empty rather than inverted.
    panel->setContentSize(Size(std::max(rect.size.width, 0.f), std::max(rect.size.height, 0.f)));
    panel->setPosition(rect.origin);
    panel->setTouchEnabled(true);
    panel->setSwallowTouches(swallow);
    if (listener)
        panel->addTouchEventListener(*listener);
    parent->addChild(panel);
    return panel;
}

struct MaskLook {
    uint8_t surroundOpacity;
    const LoadScene::TouchListener* surroundListener;  // null: the surround only blocks touches
    uint8_t spotOpacity;
    bool spotSwallows;
};

// Four panels tiling the band [bottom, top] of the screen around spot, then the spot panel.
void addMask(ze::Node* parent, float bottom, float top, const Rect& spot, const MaskLook& look,
             const LoadScene::TouchListener& spotListener)
{
    const float x = spot.origin.x, y = spot.origin.y, w = spot.size.width, h = spot.size.height;
    const Rect surround[] = {
        Rect(0, bottom, x, top - bottom),                         // left
        Rect(x + w, bottom, kScreenWidth - x - w, top - bottom),  // right
        Rect(x, bottom, w, y - bottom),                           // below the spot
        Rect(x, y + h, w, top - y - h),                           // above the spot
    };
    for (const Rect& rect : surround)
        addPanel(parent, rect, look.surroundOpacity, look.surroundListener, true);
    // Named, so that a tutorial's target can be found (the demo bot taps it).
    addPanel(parent, spot, look.spotOpacity, &spotListener, look.spotSwallows)->setName(LoadScene::kMaskSpotName);
}

// The guide circle at pos; its size is the size of the spot.
Rect addGuideCircle(ze::Node* parent, const Vec2& pos)
{
    ze::Sprite* circle = ze::Sprite::create(kCirclePicture);
    if (!circle) {
        ze::log("LoadScene: no guide circle (%s); masking around a %gx%g spot", kCirclePicture, kFallbackSpot.width,
                kFallbackSpot.height);
        return Rect(pos, kFallbackSpot);
    }
    circle->setAnchorPoint(Vec2(0, 0));
    circle->setPosition(pos);
    parent->addChild(circle);
    return Rect(pos, circle->getContentSize());
}

// --- clocks ------------------------------------------------------------------------------------

AllUserData* profile()
{
    return PublicApi::GetInstance()->getUserData();
}

int secondsOfDay(int hour, int minute, int second)
{
    return hour * 3600 + minute * 60 + second;
}

void stampLastSeen(AllUserData* user)
{
    const std::tm now = PublicApi::GetInstance()->GetCurTime();
    user->setLastYear(now.tm_year);
    user->setLastMonth(now.tm_mon);
    user->setLastDay(now.tm_mday);
    user->setLastHou(now.tm_hour);
    user->setLastMin(now.tm_min);
    user->setLastSec(now.tm_sec);
}

// The heart count after the time since the last stamp, for a count the clock still refills;
// advances heartTimer to match. A clock that is behind the stamp credits nothing.
int heartsAfterAbsence(const AllUserData* user, int count)
{
    const std::tm now = PublicApi::GetInstance()->GetCurTime();
    const auto today = std::make_tuple(now.tm_year, now.tm_mon, now.tm_mday);
    const auto seen = std::make_tuple(user->getLastYear(), user->getLastMonth(), user->getLastDay());
    if (seen < today) {  // a new calendar day refills every heart
        session().heartTimer = LoadScene::kFullHeartTimer;
        return LoadScene::kClockHearts;
    }
    const int elapsed = secondsOfDay(now.tm_hour, now.tm_min, now.tm_sec) -
                        secondsOfDay(user->getLastHou(), user->getLastMin(), user->getLastSec());
    if (seen > today || elapsed < 0) {
        ze::log("LoadScene: the clock is behind the last visit (%04d-%02d-%02d %02d:%02d:%02d); no hearts credited",
                user->getLastYear(), user->getLastMonth(), user->getLastDay(), user->getLastHou(), user->getLastMin(),
                user->getLastSec());
        return count;
    }
    const int perHeart = static_cast<int>(LoadScene::kSecondsPerHeart);
    if (elapsed >= (LoadScene::kClockHearts - count) * perHeart) {
        session().heartTimer = LoadScene::kFullHeartTimer;
        return LoadScene::kClockHearts;
    }
    session().heartTimer += static_cast<float>(elapsed);
    return count + elapsed / perHeart;
}

// --- gift bags ---------------------------------------------------------------------------------

// Runs what on the host's gift-bag side; a host without one cannot carry on, which is logged.
template <typename What>
void withHost(ze::Node* node, int where, What&& what)
{
    if (GiftBagHost* host = dynamic_cast<GiftBagHost*>(node))
        what(*host);
    else
        ze::log("LoadScene: the screen of gift-bag moment %d does not take the roll's result", where);
}

void openExitDialog(ze::Node* host)
{
    if (host->getChildByTag(LoadScene::kExitDialogTag))
        return;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(LAYER_EXIT, 0);
    if (!dialog) {
        // Nothing will clear the flag the back key set, so free the key here.
        ze::log("LoadScene: no exit dialog; the back key stays available");
        session().keyBackOpen = false;
        return;
    }
    dialog->setPosition(0, 0);
    host->addChild(dialog, LoadScene::kExitDialogZOrder, LoadScene::kExitDialogTag);
}

// What a moment does when no gift bag is shown.
void applyFallback(ze::Node* host, int where)
{
    switch (where) {
    case kWhereLevelPlay:
    case kWhereChallengePlay:
        withHost(host, where, [](GiftBagHost& screen) { screen.setGiftBagState(1); });
        break;
    case kWhereLevelWon:
    case kWhereChallengeWon:
        withHost(host, where, [](GiftBagHost& screen) { screen.addLotteryDraw(); });
        break;
    case kWhereTitleBack:
    case kWhereResultBack:
        openExitDialog(host);
        break;
    case LoadScene::kTimeBagWhere:
        withHost(host, where, [](GiftBagHost& screen) {
            screen.setLastChanceState(1);
            screen.resumeGame();
        });
        break;
    default:
        break;
    }
}

// Rolls bags firstBag.. for where; true when the winner's gift dialog was opened on host.
bool offerGiftBag(ze::Node* host, int where, int firstBag)
{
    std::atomic<int>* rates = session().host.giftBagRates(where);
    if (!rates) {
        ze::log("LoadScene: no gift-bag moment %d", where);
        return false;
    }
    const int lastBag = where == LoadScene::kTimeBagWhere ? 1 : 2;
    for (int bag = std::max(firstBag, 0); bag <= lastBag; ++bag) {
        session().giftBagType = bag;
        const double draw = ze::Random::fraction();
        if (!(draw * 100 < static_cast<float>(rates[bag].load()) && session().host.ratesOn.load() == 1))
            continue;
        session().giftWhere = where;
        if (ze::Layer* gift = PublicApi::GetInstance()->createLayer(LAYER_GIFT, 0)) {
            host->addChild(gift, LoadScene::kGiftDialogZOrder);
            return true;
        }
        ze::log("LoadScene: gift bag %d won at moment %d but no gift dialog could be made; going on without it", bag,
                where);
        session().giftWhere = -1;
        return false;
    }
    return false;
}

// The gold display of the screen behind a closed gift dialog (the player may have bought gold).
void refreshGold(ze::Node* host, int where)
{
    switch (where) {
    case kWhereMap:
    case kWhereChallenge:
    case kWhereChallengeDetail:
        withHost(host, where, [](GiftBagHost& screen) { screen.initGold(); });
        break;
    case kWhereGates:  // the gates dialog sits on the map
        withHost(host->getParent(), where, [](GiftBagHost& screen) { screen.initGold(); });
        break;
    default:
        break;
    }
}

}  // namespace

// --- slide actions ---------------------------------------------------------------------------------

void LoadScene::actEnterX(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.05f, Vec2(-560, 0)), ze::DelayTime::create(0.05f),
                                         ze::MoveBy::create(0.01f, Vec2(20, 0)), nullptr));
}

void LoadScene::actExitX(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.01f, Vec2(-20, 0)), ze::DelayTime::create(0.01f),
                                         ze::MoveBy::create(0.05f, Vec2(560, 0)), ze::DelayTime::create(0.05f),
                                         ze::RemoveSelf::create(true), nullptr));
}

void LoadScene::actEnterY(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    node->runAction(ze::Sequence::create(ze::MoveBy::create(0.05f, Vec2(0, -980)), ze::DelayTime::create(0.02f),
                                         ze::MoveBy::create(0.01f, Vec2(0, 20)), nullptr));
}

void LoadScene::actExitY(ze::Node* node, ze::FiniteTimeAction* done)
{
    if (!given(node, __func__))
        return;
    std::vector<ze::FiniteTimeAction*> steps{ze::MoveBy::create(0.01f, Vec2(0, -20)), ze::DelayTime::create(0.01f),
                                             ze::MoveBy::create(0.05f, Vec2(0, 980)), ze::DelayTime::create(0.05f)};
    if (done)
        steps.push_back(done);
    node->runAction(ze::Sequence::createWithVector(steps));
}

// --- attention actions -----------------------------------------------------------------------------

void LoadScene::actShake(ze::Node* node)
{
    if (!given(node, __func__))
        return;
    static constexpr float kAngles[] = {10, 0, -10, 0, 6, 0, -6, 0, 3, 0, -3, 0};
    std::vector<ze::FiniteTimeAction*> swings;
    for (float angle : kAngles) {
        ze::RotateTo* turn = ze::RotateTo::create(0.08f, angle);
        // Out to an angle slows down at the end; back to rest starts slowly.
        if (angle != 0)
            swings.push_back(ze::EaseSineOut::create(turn));
        else
            swings.push_back(ze::EaseSineIn::create(turn));
    }
    ze::Sequence* shake = ze::Sequence::createWithVector(swings);
    shake->setTag(kShakeTag);
    node->runAction(shake);
}

ze::Sprite* LoadScene::actHand(ze::Node* parent, const Vec2& pos)
{
    if (!given(parent, __func__))
        return nullptr;
    ze::Sprite* hand = createHand(parent, pos);
    if (!hand)
        return nullptr;
    hand->setName("hand");
    auto reset = ze::CallFunc::create([hand] {
        hand->setScale(2);
        hand->setOpacity(0);
    });
    hand->runAction(ze::RepeatForever::create(
        ze::Sequence::create(handPress(), ze::DelayTime::create(0.3f), reset, ze::DelayTime::create(0.1f), nullptr)));
    return hand;
}

ze::Sprite* LoadScene::actHandMove(ze::Node* parent, const Vec2& pos)
{
    if (!given(parent, __func__))
        return nullptr;
    ze::Sprite* hand = createHand(parent, pos);
    if (!hand)
        return nullptr;
    auto reset = ze::CallFunc::create([hand, pos] {
        hand->setScale(2);
        hand->setOpacity(0);
        hand->setPosition(pos);
    });
    hand->runAction(ze::RepeatForever::create(ze::Sequence::create(
        handPress(), ze::DelayTime::create(0.15f), ze::MoveBy::create(0.5f, Vec2(0, -65)), ze::DelayTime::create(0.15f),
        reset, ze::DelayTime::create(0.1f), nullptr)));
    return hand;
}

// --- tutorial masks --------------------------------------------------------------------------------

void LoadScene::createColorbgBlur(ze::Node* parent, const Vec2& pos, const TouchListener& listener)
{
    if (!given(parent, __func__))
        return;
    const Rect spot = addGuideCircle(parent, pos);
    addMask(parent, 0, kScreenHeight, spot, MaskLook{kMaskOpacity, &listener, 0, true}, listener);
}

void LoadScene::createColorbgBlurSmall(ze::Node* parent, const Vec2& pos, int lowerHalf, const TouchListener& listener)
{
    if (!given(parent, __func__))
        return;
    const Rect spot = addGuideCircle(parent, pos);
    const float half = kScreenHeight / 2;
    const float bottom = lowerHalf ? 0 : half;
    addMask(parent, bottom, bottom + half, spot, MaskLook{kMaskOpacity, &listener, 0, true}, listener);
}

void LoadScene::createColorbgHollow(ze::Node* parent, const Vec2& pos, const Size& spot, const TouchListener& listener,
                                    int opacity, bool swallowSpot)
{
    if (!given(parent, __func__))
        return;
    const auto alpha = static_cast<uint8_t>(std::clamp(opacity, 0, 255));
    addMask(parent, 0, kScreenHeight, Rect(pos, spot), MaskLook{alpha, nullptr, alpha, swallowSpot}, listener);
}

// --- heart and wheel clocks -------------------------------------------------------------------------

void LoadScene::UpdateTime(float dt)
{
    AllUserData* user = profile();
    if (!(dt > 0))  // time never runs backwards on the clocks
        dt = 0;
    if (!(session().heartTimer >= 0))  // negative, or not a number after a damaged profile
        session().heartTimer = 0;
    session().heartTimer += dt;
    user->setHeartTimer(session().heartTimer);
    if (user->getHeartCount() > kClockHearts - 1) {
        session().heartTimer = kFullHeartTimer;
    } else {
        // However far the timer ran, the clock alone never gives more than a full set of hearts.
        const float hearts = std::min(session().heartTimer / kSecondsPerHeart, static_cast<float>(kClockHearts));
        user->setHeartCount(static_cast<int>(hearts));
    }

    if (!user->getIsLimitWheel()) {
        if (!(session().wheelTimer >= 0))
            session().wheelTimer = 0;
        if (session().wheelTimer < kWheelSeconds) {
            session().wheelTimer += dt;
            user->setWheelTimer(session().wheelTimer);
        } else {
            user->setIsLimitWheel(true);  // a free wheel turn is ready
        }
    }

    stampLastSeen(user);
    user->saveData();
}

void LoadScene::creditOnOpening(ze::Node* title)
{
    AllUserData* user = profile();
    const int count = user->getHeartCount();
    ze::log("count=%d", count);
    if (count > kClockHearts - 1) {
        session().heartTimer = kFullHeartTimer;
    } else {
        session().heartTimer = user->getHeartTimer();
        user->setHeartCount(std::max(heartsAfterAbsence(user, count), 0));
    }
    // Stored at once, so that the credit survives a close before the first tick.
    user->setHeartTimer(session().heartTimer);
    if (title)
        title->schedule([](float dt) { UpdateTime(dt); }, 1.0f, kUpdateTimeKey);
    stampLastSeen(user);
    user->saveData();
}

// --- gift-bag offers --------------------------------------------------------------------------------

void LoadScene::initGiftBag(ze::Node* host, int where)
{
    if (!host) {
        ze::log("LoadScene: gift-bag moment %d rolled without a screen", where);
        return;
    }
    if (where == kWhereTitle) {
        if (s_titleRollDone)
            return;
        s_titleRollDone = true;
    }
    if (!offerGiftBag(host, where, 0))
        applyFallback(host, where);
}

void LoadScene::updateGiftBag(ze::Node* host, int where, int firstBag)
{
    ze::log("type ============= %d", firstBag);
    if (!host) {
        ze::log("LoadScene: gift-bag moment %d continued without a screen", where);
        return;
    }
    refreshGold(host, where);
    if (where == kTimeBagWhere) {  // one time bag per last chance: the play resumes
        withHost(host, where, [](GiftBagHost& screen) { screen.updateProps(); });
        applyFallback(host, where);
        return;
    }
    if (!offerGiftBag(host, where, firstBag))
        applyFallback(host, where);
}
