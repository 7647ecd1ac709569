#pragma once

#include <atomic>

#include "Data/ReadLevels.h"

namespace ze {
class Node;
}

// The process-wide session state that screens share instead of passing a context around. None of
// it is saved; the profile (AllUserData) is the persistent store. Values the host bridge writes
// from its own thread are atomic words; everything else belongs to the main thread.

constexpr int CurMode_gate = 0;       // level mode: map levels with goals
constexpr int CurMode_challenge = 1;  // challenge mode: score target and boss

// The score a challenge of type t must beat: 5000, 8000, 12000, 17000, ...
constexpr int challengeTarget(int type) { return (type * type + 5 * type) * 500 + 5000; }

// Board and levels.
extern int __cols;
extern int __rows;
extern int __maxLevel;
extern int __curMode;
extern int __curLevel;
extern int __historyLevel;
extern int __nextLevel;
extern int __isOpenGateGoal;
extern int __curChallengeType;
extern LevelStruct __curleveldata;
extern int __curgoalSum;
extern int __curGoalValue[4][3];  // per goal: fruit kind, required count, count reached
extern int __curGoalCount;
extern int __sumGoalCount;

// Score.
extern float __curScore;
extern int __mostHighScore;

// Clocks, in seconds.
extern float __heartTimer;
extern float __wheelTimer;

// Host-supplied configuration.
extern std::atomic<int> __rate0[3];
extern std::atomic<int> __rate1[3];
extern std::atomic<int> __rate2[3];
extern std::atomic<int> __rate3[3];
extern std::atomic<int> __rate4[3];
extern std::atomic<int> __rate5[3];
extern std::atomic<int> __rate6[3];
extern std::atomic<int> __rate7[3];
extern std::atomic<int> __rate8[3];
extern std::atomic<int> __rate9[3];
extern std::atomic<int> __rate10[3];
extern std::atomic<int> __rate11[3];
extern std::atomic<int> __rate12[3];
extern std::atomic<int> __rate13[3];
extern std::atomic<int> __rate14[3];
extern std::atomic<int> __rateAllFlag;
extern std::atomic<int> __price_b_gold[15];
extern std::atomic<bool> __giftBtnCloseIsShow;
extern std::atomic<bool> __isLotteryDraw;
extern std::atomic<bool> __isKeyBack_Self;
extern std::atomic<int> __isButtonForBuy;

// The three gift-bag chances of where-code 0..14 (the array __rateN); null for any other code.
std::atomic<int>* giftBagRates(int whereCode);

// Flags between screens.
extern int __giftBagType;
extern int __giftAddLayerType;
extern bool __isKeyBack;
extern bool __isPlayingCommon;
extern bool __isPlayingBomb0;
extern bool __isPlayingBomb1;
extern std::atomic<int> gPayOK;
extern std::atomic<int> gPayOK1;
extern std::atomic<int> gPayOK2;
extern std::atomic<int> gPayOK3;
extern ze::Node* gPanel_main_Wheel_Layer;
