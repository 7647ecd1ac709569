#include "Data/LevelArming.h"

#include <algorithm>

#include "Data/ReadLevels.h"
#include "Data/Session.h"
#include "engine/base/Log.h"

namespace {
constexpr int kGoalSlots = 4;
}

void LevelArming::arm()
{
    const int level = session().curLevel;
    // The table reloads its window when the level lies outside it; the record is entry
    // (level - 1) mod 20 of that window, so every level plays its own record.
    session().curLevelData = ReadLevels::getInstance()->levelRecord(level);
    rearm();
}

void LevelArming::rearm()
{
    session().curScore = 0;
    rebuildGoals();
}

void LevelArming::rebuildGoals()
{
    const LevelStruct& record = session().curLevelData;
    const int listed = static_cast<int>(record.fruitSpecies.size());
    const int goals = std::min({listed, static_cast<int>(record.number.size()), kGoalSlots});
    if (goals != listed)
        ze::log("LevelArming: level %d lists %d goal fruits and %d counts; playing %d goals", session().curLevel, listed,
                static_cast<int>(record.number.size()), goals);
    session().goalSum = goals;
    for (int i = 0; i < kGoalSlots; ++i) {
        session().goalValue[i][0] = i < goals ? record.fruitSpecies[static_cast<size_t>(i)] : 0;
        session().goalValue[i][1] = i < goals ? record.number[static_cast<size_t>(i)] : 0;
        session().goalValue[i][2] = 0;
    }
}
