#pragma once

#include <vector>

// One level's record of "levels.json".
struct LevelStruct {
    std::vector<int> bonusAmount;     // reward amounts, one per entry of detailedReward
    std::vector<int> detailedReward;  // reward ids paid on a win
    int energyConsumption = 0;        // hearts a play costs
    int id = 0;                       // the record's id as written in the file
    std::vector<int> fruitSpecies;    // goal fruit kinds
    std::vector<int> number;          // goal counts, one per entry of fruitSpecies
};
