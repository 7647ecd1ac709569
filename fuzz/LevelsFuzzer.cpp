// The level table from an arbitrary `levels.json` in the writable folder: whatever the file
// holds, every record of the loaded window can be played and paid out.
#include <cstddef>
#include <cstdint>

#include "Data/ReadLevels.h"
#include "FuzzCheck.h"
#include "FuzzScratch.h"
#include "engine/files/FileUtils.h"

namespace {

bool isRewardId(int id)
{
    return id == 1 || id == 3 || (id >= 5 && id <= 13);
}

void checkRecord(const LevelStruct& record)
{
    FUZZ_CHECK(!record.fruitSpecies.empty() && record.fruitSpecies.size() <= 4, "one to four goals");
    FUZZ_CHECK(record.fruitSpecies.size() == record.number.size(), "a count for every goal");
    for (size_t i = 0; i < record.fruitSpecies.size(); ++i) {
        FUZZ_CHECK(record.fruitSpecies[i] >= 1 && record.fruitSpecies[i] <= 7, "goals name fruit kinds 1 to 7");
        FUZZ_CHECK(record.number[i] >= 1, "goal counts are positive");
    }
    FUZZ_CHECK(record.detailedReward.size() <= 3 && record.detailedReward.size() == record.bonusAmount.size(),
               "up to three rewards, each with an amount");
    for (size_t i = 0; i < record.detailedReward.size(); ++i) {
        FUZZ_CHECK(isRewardId(record.detailedReward[i]), "rewards are known ones");
        FUZZ_CHECK(record.bonusAmount[i] >= 1, "reward amounts are positive");
    }
    FUZZ_CHECK(record.energyConsumption >= 0, "a play costs no negative hearts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const FuzzScratch scratch("levels");
    static const bool placed = [] {
        ze::FileUtils* files = ze::FileUtils::getInstance();
        files->setWritablePath(scratch.dir());
        // No resource folder holds a table: a refused file falls to the generated records.
        files->setSearchPaths({scratch.path("none") + "/"});
        return true;
    }();
    (void)placed;
    scratch.write("levels.json", data, size);
    // The window moves with the input so that every part of the table gets read.
    const int level = 1 + static_cast<int>(size % ReadLevels::kLevelsInFile);
    ReadLevels table;
    table.init(level);
    for (int l = table.windowStart + 1; l <= table.windowEnd; ++l)
        checkRecord(table.levelRecord(l));
    return 0;
}
