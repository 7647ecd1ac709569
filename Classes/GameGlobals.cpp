/*
 * Defines the storage behind the session-wide globals, with the values they hold from program
 * start until something assigns them. Nothing here loads or resets them, so a value lasts until
 * code writes it again. The atomic entries can be shared between threads one word at a time; a
 * group of them does not change as a unit.
 */
#include "GameGlobals.h"

int __cols = 8;
int __rows = 9;
int __maxLevel = 200;
int __curMode = CurMode_gate;
int __curLevel = 1;
int __historyLevel = 1;
int __nextLevel = 0;
int __isOpenGateGoal = 0;
int __curChallengeType = -1;
LevelStruct __curleveldata;
int __curgoalSum = 0;
int __curGoalValue[4][3] = {};
int __curGoalCount = 0;
int __sumGoalCount = 0;

float __curScore = 0;
int __mostHighScore = 0;

float __heartTimer = 0;
float __wheelTimer = 0;

std::atomic<int> __rate0[3] = {100, 100, 100};
std::atomic<int> __rate1[3] = {100, 100, 100};
std::atomic<int> __rate2[3] = {100, 100, 100};
std::atomic<int> __rate3[3] = {100, 100, 100};
std::atomic<int> __rate4[3] = {100, 100, 100};
std::atomic<int> __rate5[3] = {100, 100, 100};
std::atomic<int> __rate6[3] = {100, 100, 100};
std::atomic<int> __rate7[3] = {100, 100, 100};
std::atomic<int> __rate8[3] = {100, 100, 100};
std::atomic<int> __rate9[3] = {100, 100, 100};
std::atomic<int> __rate10[3] = {100, 100, 100};
std::atomic<int> __rate11[3] = {100, 100, 100};
std::atomic<int> __rate12[3] = {100, 100, 100};
std::atomic<int> __rate13[3] = {100, 100, 100};
std::atomic<int> __rate14[3] = {100, 100, 100};
std::atomic<int> __rateAllFlag{0};
std::atomic<int> __price_b_gold[15] = {};
std::atomic<bool> __giftBtnCloseIsShow{true};
std::atomic<bool> __isLotteryDraw{true};
std::atomic<bool> __isKeyBack_Self{true};
std::atomic<int> __isButtonForBuy{0};

// Looks the array up in a table of pointers listed in where-code order, so the two must stay in
// step: code 3 gives __rate3. Codes such as -1 or 15 give null, so test the result before indexing
// it. The pointer leads to the live atomics, not to a copy.
std::atomic<int>* giftBagRates(int whereCode)
{
    static std::atomic<int>* const rates[15] = {__rate0, __rate1, __rate2, __rate3, __rate4, __rate5, __rate6, __rate7,
                                                __rate8, __rate9, __rate10, __rate11, __rate12, __rate13, __rate14};
    return whereCode >= 0 && whereCode < 15 ? rates[whereCode] : nullptr;
}

int __giftBagType = -1;
int __giftAddLayerType = -1;
bool __isKeyBack = false;
bool __isPlayingCommon = false;
bool __isPlayingBomb0 = false;
bool __isPlayingBomb1 = false;
std::atomic<int> gPayOK{0};
std::atomic<int> gPayOK1{0};
std::atomic<int> gPayOK2{0};
std::atomic<int> gPayOK3{0};
ze::Node* gPanel_main_Wheel_Layer = nullptr;
