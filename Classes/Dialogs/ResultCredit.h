#pragma once

#include <vector>

// One reward of a won level: its id (1 hearts, 3 gold, 5..13 props) and amount.
struct LevelReward {
    int id = 0;
    int count = 0;
};

// What a finished play earned, once it is credited and saved.
struct PlayCredit {
    int challengeGold = 0;             // challenge won: the gold paid
    std::vector<LevelReward> rewards;  // level won on the newest level: the rewards paid, by slot
    bool newBest = false;              // the best score was raised
    int unlockedLevels = 0;            // the unlocked levels afterwards (level mode)
};

// Pays a finished play into the profile and saves it at once, before the result screen shows a
// thing: a player who leaves on the first frame keeps every reward, the best score and the unlock.
class ResultCredit {
public:
    static constexpr int kRewardSlots = 3;

    static PlayCredit creditPlay(bool won);

    // The gold a won challenge of type pays, given the wins it has paid before (rewardedWins);
    // the count grows only while the pay is above the floor of 1.
    static int challengeGold(int type, int& rewardedWins);
    // Credits count of reward id to the profile (without saving); false for an id that pays nothing.
    static bool creditReward(int id, int count);
    // The picture of reward id, or null for an id that has none.
    static const char* rewardPicture(int id);
    // The prop a reward id pays, or -1 when it pays no prop.
    static int rewardProp(int id);
};
