#pragma once

#include "Data/LevelStruct.h"
#include "Host/HostValues.h"

namespace ze {
class Node;
}

// The process-wide session state that screens share instead of passing a context around. None of
// it is saved; the profile (AllUserData) is the persistent store. Everything here belongs to the
// main thread except HostValues, which the host bridge may write from its own thread.
//
// Where each value is known by another name in the design notes:
//   cols __cols                      rows __rows                    maxLevel __maxLevel
//   curMode __curMode                curLevel __curLevel            historyLevel __historyLevel
//   nextLevel __nextLevel            openGateGoal __isOpenGateGoal  curChallengeType __curChallengeType
//   curLevelData __curleveldata      goalSum __curgoalSum           goalValue __curGoalValue
//   goalCount __curGoalCount         goalTarget __sumGoalCount      curScore __curScore
//   mostHighScore __mostHighScore    heartTimer __heartTimer        wheelTimer __wheelTimer
//   giftBagType __giftBagType        giftWhere __giftAddLayerType   keyBackOpen __isKeyBack
//   playingCommon __isPlayingCommon  playingBomb0 __isPlayingBomb0  playingBomb1 __isPlayingBomb1
//   wheelPanel gPanel_main_Wheel_Layer
//   host.giftRates[N] __rateN        host.ratesOn __rateAllFlag     host.giftPrice __price_b_gold
//   host.giftCloseShown __giftBtnCloseIsShow                        host.lotteryOffered __isLotteryDraw
//   host.backKeyBySelf __isKeyBack_Self                             host.buyButtonStyle __isButtonForBuy
//   host.payResult[PayMall] gPayOK   [PayGift] gPayOK1   [PayExit] gPayOK2   [PayLottery] gPayOK3

constexpr int CurMode_gate = 0;       // level mode: map levels with goals
constexpr int CurMode_challenge = 1;  // challenge mode: score target and boss

// The score a challenge of type t must beat: 5000, 8000, 12000, 17000, ...
constexpr int challengeTarget(int type) { return (type * type + 5 * type) * 500 + 5000; }

// The plain values, all owned by the main thread.
struct SessionValues {
    // Board and levels.
    int cols = 8;
    int rows = 9;
    int maxLevel = 200;
    int curMode = CurMode_gate;
    int curLevel = 1;
    int historyLevel = 1;
    int nextLevel = 0;
    int openGateGoal = 0;
    int newlyUnlocked = 0;  // the level the last play unlocked, until the map has shown it (0 none)
    int curChallengeType = -1;
    LevelStruct curLevelData;
    int goalSum = 0;
    int goalValue[4][3] = {};  // per goal: fruit kind, required count, count reached
    int goalCount = 0;
    int goalTarget = 0;

    // Score.
    float curScore = 0;
    int mostHighScore = 0;

    // Clocks, in seconds.
    float heartTimer = 0;
    float wheelTimer = 0;

    // Flags between screens.
    int giftBagType = -1;
    int giftWhere = -1;
    bool keyBackOpen = false;
    bool playingCommon = false;
    bool playingBomb0 = false;
    bool playingBomb1 = false;
    ze::Node* wheelPanel = nullptr;
};

struct Session : SessionValues {
    HostValues host;

    // Back to the values of a fresh process.
    void reset()
    {
        static_cast<SessionValues&>(*this) = SessionValues{};
        host.reset();
    }
};

Session& session();
