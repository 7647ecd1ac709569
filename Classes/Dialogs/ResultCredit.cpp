/*
 * Turns a finished play into changes of the profile and the session, then saves once at the end.
 * creditPlay() chooses by mode: a won challenge pays gold that shrinks with each paid win, a won
 * level pays its listed rewards and may raise the unlock. The best score is checked for lost plays
 * too. Pictures and props come from one table by reward id, so what is shown and what is paid
 * agree.
 */
#include "Dialogs/ResultCredit.h"

#include <algorithm>
#include <cstddef>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "engine/base/Log.h"

namespace {

constexpr int kHeartReward = 1;
constexpr int kGoldReward = 3;
constexpr int kChallengeTypes = 8;  // the counters the profile keeps
constexpr float kSecondsPerHeart = 120;

struct RewardKind {
    int id;
    const char* picture;
    int prop;  // -1: hearts or gold
};

// The ids do not follow the props (5 pays prop 2, 8 pays prop 0), so a prop has to be looked up.
// Ids 2 and 4 have no row and pay nothing.
constexpr RewardKind kRewardKinds[] = {
    {1, "f_map/map_A_7.png", -1},
    {3, "f_mall/mall_D_diamond.png", -1},
    {5, "f_plist/fruit_P_2.png", 2},
    {6, "f_plist/fruit_P_1.png", 1},
    {7, "f_plist/fruit_P_4.png", 4},
    {8, "f_plist/fruit_P_0.png", 0},
    {9, "f_challenge/challenge_pp1.png", 5},
    {10, "f_challenge/challenge_pp2.png", 6},
    {11, "f_plist/fruit_P_3.png", 3},
    {12, "f_challenge/challenge_pp4.png", 8},
    {13, "f_challenge/challenge_pp3.png", 7},
};

const RewardKind* rewardKind(int id)
{
    for (const RewardKind& kind : kRewardKinds) {
        if (kind.id == id)
            return &kind;
    }
    return nullptr;
}

AllUserData* profile() { return PublicApi::GetInstance()->getUserData(); }

}  // namespace

const char* ResultCredit::rewardPicture(int id)
{
    const RewardKind* kind = rewardKind(id);
    return kind ? kind->picture : nullptr;
}

int ResultCredit::rewardProp(int id)
{
    const RewardKind* kind = rewardKind(id);
    return kind ? kind->prop : -1;
}

int ResultCredit::challengeGold(int type, int& rewardedWins)
{
    // Type 0 pays 150, 130 and so on down to 10 on the eighth win; the next would be -10, so it
    // pays 1 and the counter stays at 8.
    const int gold = 50 * type + 150 - 20 * rewardedWins;
    if (gold <= 1)
        return 1;
    ++rewardedWins;
    return gold;
}

bool ResultCredit::creditReward(int id, int count)
{
    AllUserData* data = profile();
    if (id == kHeartReward) {
        data->setHeartCount(data->getHeartCount() + count);
        // The session holds the running timer and the profile gets a copy: 2 hearts add 240
        // seconds to both.
        session().heartTimer += kSecondsPerHeart * static_cast<float>(count);
        data->setHeartTimer(session().heartTimer);
        return true;
    }
    if (id == kGoldReward) {
        data->setGoldCount(data->getGoldCount() + count);
        return true;
    }
    // Hearts and gold, which also give -1, have returned above, so a negative prop here means an
    // unknown id.
    const int prop = rewardProp(id);
    if (prop < 0)
        return false;
    data->addPropsCount(prop, count);
    return true;
}

PlayCredit ResultCredit::creditPlay(bool won)
{
    PlayCredit credit;
    AllUserData* data = profile();
    Session& s = session();
    if (won && s.curMode == CurMode_challenge) {
        const int type = s.curChallengeType;
        if (type < 0 || type >= kChallengeTypes) {
            ze::log("UI_OverGateModeLayer: challenge type %d has no gold to pay", type);
        } else {
            // A reference into the profile: challengeGold() raises the stored counter itself, and
            // saveData() below keeps it.
            int& wins = data->challengeGateGold[type];
            credit.challengeGold = challengeGold(type, wins);
            data->setGoldCount(data->getGoldCount() + credit.challengeGold);
        }
    }
    if (won && s.curMode == CurMode_gate) {
        // Rewards are paid on the newest level only, the unlock on every won level.
        if (s.curLevel == s.historyLevel) {
            const LevelStruct& record = s.curLevelData;
            // Ids and amounts are read in pairs, so the longer list is cut to the shorter.
            const size_t n = std::min(record.detailedReward.size(), record.bonusAmount.size());
            // Only a reward that paid takes a slot; after an unknown id the next one can still
            // fill the place.
            for (size_t i = 0; i < n && credit.rewards.size() < kRewardSlots; ++i) {
                const LevelReward reward{record.detailedReward[i], record.bonusAmount[i]};
                if (creditReward(reward.id, reward.count))
                    credit.rewards.push_back(reward);
                else
                    ze::log("UI_OverGateModeLayer: level %d names reward %d, which pays nothing", s.curLevel, reward.id);
            }
        }
        // Winning the last level unlocks nothing beyond it: with maxLevel 50, level 50 gives 50
        // and not 51.
        const int next = std::min(s.curLevel + 1, s.maxLevel);
        // A replayed older level does not lower the unlock and leaves newlyUnlocked as it was.
        if (data->getHistoryLevel() < next) {
            data->setHistoryLevel(next);
            s.newlyUnlocked = next;
        }
        s.historyLevel = std::max(s.historyLevel, data->getHistoryLevel());
        credit.unlockedLevels = data->getHistoryLevel();
    }
    const int stored = data->getHistoryMostHighScore();
    ze::log("mostHighScore = %d", stored);
    if (stored < s.mostHighScore) {
        ze::log("__mostHighScore = %d", s.mostHighScore);
        data->setHistoryMostHighScore(s.mostHighScore);
        credit.newBest = true;
    }
    data->saveData();
    return credit;
}
