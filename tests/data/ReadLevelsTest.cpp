/*
 * Checks how ReadLevels fills its window of twenty level records around session().curLevel, from a
 * levels.json in the writable folder or else from the game's own table. A test writes its table
 * and sets the level first, then calls getInstance, which loads or reloads as needed, and looks at
 * records[(level - 1) % 20]. The instance is shared, so a test that wants a new load for the same
 * window must call resetLevels. Complaints about bad data are read back from the captured log.
 */
#include "Data/ReadLevels.h"

#include <set>

#include "DataFixture.h"

namespace {

// A table whose records carry id = offset + level and one goal of kind 1, so a test can tell
// which file (and which generation of it) a record came from.
std::string table(int levels, int offset)
{
    // The lists hold numbers as text, and 07 must read as 7. The text has to end in exactly ]}
    // because another test inserts a record two characters before the end.
    std::string json = "{\"levels\": [";
    for (int level = 1; level <= levels; ++level) {
        json += level > 1 ? "," : "";
        json += "{\"id\": " + std::to_string(offset + level) +
                ", \"Energyconsumption\": 2, \"Fruitspecies\": [\"1\"], \"number\": [\"07\"], "
                "\"Detailedreward\": [\"3\"], \"Bonusamount\": [\"15\"]}";
    }
    return json + "]}";
}

// Defines what a level needs to be played: one to four goals with a count each, and at most three
// rewards with an amount each. The sizes are asserted before the loops because these index both
// lists together. A failed assertion leaves this helper only, and the calling test goes on.
void expectPlayable(const LevelStruct& record, int level)
{
    SCOPED_TRACE(testing::Message() << "level " << level);
    ASSERT_GE(record.fruitSpecies.size(), 1u);
    ASSERT_LE(record.fruitSpecies.size(), 4u);
    ASSERT_EQ(record.fruitSpecies.size(), record.number.size());
    for (size_t i = 0; i < record.fruitSpecies.size(); ++i) {
        EXPECT_GE(record.fruitSpecies[i], 1);
        EXPECT_LE(record.fruitSpecies[i], 7);
        EXPECT_GE(record.number[i], 1);
    }
    ASSERT_LE(record.detailedReward.size(), 3u);
    ASSERT_EQ(record.detailedReward.size(), record.bonusAmount.size());
    const std::set<int> rewardIds = {1, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    for (size_t i = 0; i < record.detailedReward.size(); ++i) {
        EXPECT_TRUE(rewardIds.count(record.detailedReward[i])) << record.detailedReward[i];
        EXPECT_GE(record.bonusAmount[i], 1);
    }
    EXPECT_GE(record.energyConsumption, 0);
}

}  // namespace

using ReadLevelsTest = DataFixture;

TEST_F(ReadLevelsTest, TheWindowFollowsTheCurrentLevel)
{
    write("levels.json", table(160, 0));
    struct Step {
        int level;
        int windowStart;
        bool reloads;
        int recordIdOfLevel;  // id of records[(level - 1) % 20]
    };
    // Level 21 lies in the window from 20 to 40 and is its record 0. Levels past the table's 160
    // wrap round: 165 is read as 5, in window 0, and 200 as 40, in window 20. The first 165 needs
    // no reload, as the step before it had already loaded window 0.
    const Step steps[] = {
        {1, 0, true, 1}, {20, 0, false, 20}, {21, 20, true, 21}, {20, 0, true, 20},
        {165, 0, false, 5}, {165, 0, false, 5}, {200, 20, true, 40}, {160, 140, true, 160},
    };
    int generation = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "level " << step.level);
        // Each step rewrites the writable copy with new ids: only a reload can pick them up.
        write("levels.json", table(160, 1000 * ++generation));
        session().curLevel = step.level;
        // Looks at the instance directly, since getInstance could reload and hide the earlier
        // state.
        int before = ReadLevels::m_pInstance ? ReadLevels::m_pInstance->records[0].id : -1;
        ReadLevels* levels = ReadLevels::getInstance();
        EXPECT_EQ(levels->windowStart, step.windowStart);
        EXPECT_EQ(levels->windowEnd, step.windowStart + 20);
        // An id such as 3021 means generation 3, level 21. Levels stay below 1000, so the two
        // parts never mix.
        int loadedGeneration = levels->records[0].id / 1000;
        EXPECT_EQ(loadedGeneration == generation, step.reloads) << "record 0 id " << levels->records[0].id << ", before " << before;
        EXPECT_EQ(levels->records[(step.level - 1) % 20].id % 1000, step.recordIdOfLevel);
    }
}

TEST_F(ReadLevelsTest, TheShippedTableIsUsedWithoutAWritableCopyAndFollowsTheDesign)
{
    int previousSum = 0;
    for (int level = 1; level <= 160; ++level) {
        session().curLevel = level;
        // A copy, so the record does not depend on the window, which is replaced every twenty
        // levels.
        LevelStruct record = ReadLevels::getInstance()->records[(level - 1) % 20];
        expectPlayable(record, level);
        EXPECT_EQ(record.id, level);
        int sum = 0;
        for (size_t i = 0; i < record.fruitSpecies.size(); ++i) {
            EXPECT_LE(record.fruitSpecies[i], 5) << "level " << level << ": companions only cut kinds 1 to 5";
            sum += record.number[i];
        }
        // Every tenth level must ask for more than 1.3 times the goals of the level before it. The
        // division is in whole numbers: after a sum of 21 the limit is 273 / 10 = 27, so 28
        // passes.
        if (level % 10 == 0) {
            EXPECT_GT(sum, previousSum * 13 / 10) << "level " << level << " is a step up";
        }
        EXPECT_GE(record.energyConsumption, 1);
        previousSum = sum;
    }
    // Having no writable copy is normal and must not be logged as a problem.
    EXPECT_EQ(logText().find("levels:"), std::string::npos) << logText();
}

TEST_F(ReadLevelsTest, ADamagedWritableCopyFallsBackToTheGamesTable)
{
    const int depth = 200000;  // enough to run a recursive parser's stack out
    const std::string copies[] = {"not json at all",
                                  "[1, 2, 3]",
                                  "{\"levels\": []}",
                                  "{\"levels\": 7}",
                                  "{\"stages\": []}",
                                  std::string(depth, '[') + std::string(depth, ']'),
                                  "{\"levels\": " + std::string(depth, '[')};
    for (const std::string& copy : copies) {
        SCOPED_TRACE(copy.substr(0, 40));
        // Without this the second copy would never be read, because the window for level 25 would
        // already be loaded.
        resetLevels();
        write("levels.json", copy);
        session().curLevel = 25;
        ReadLevels* levels = ReadLevels::getInstance();
        // Level 25 is record 4 of the window that starts at 20. No copy above contains an id of
        // 25, so the record must come from the game's table.
        EXPECT_EQ(levels->records[4].id, 25);
        expectPlayable(levels->records[4], 25);
    }
    EXPECT_NE(logText().find(path("levels.json")), std::string::npos);
}

TEST_F(ReadLevelsTest, UnusableRecordsAreLoggedAndReplacedByPlayableOnes)
{
    struct Case {
        const char* name;
        const char* level3;  // the JSON object of level 3
        const char* member;  // expected in the log line
    };
    // Each entry spoils one thing in an otherwise usable record. The text abc counts as kind 0,
    // which is below the lowest kind, and 4 is not among the known reward ids.
    const Case cases[] = {
        {"goals of kind 0", R"({"id": 3, "Fruitspecies": ["abc"], "number": ["5"]})", "Fruitspecies"},
        {"goals not an array", R"({"id": 3, "Fruitspecies": "1", "number": ["5"]})", "Fruitspecies"},
        {"no goals", R"({"id": 3})", "Fruitspecies"},
        {"counts missing", R"({"id": 3, "Fruitspecies": ["2", "3"], "number": ["5"]})", "number"},
        {"id as text", R"({"id": "3", "Fruitspecies": ["2"], "number": ["5"]})", "\"id\""},
        {"cost as text", R"({"id": 3, "Energyconsumption": "2", "Fruitspecies": ["2"], "number": ["5"]})", "Energyconsumption"},
        {"unknown reward", R"({"id": 3, "Fruitspecies": ["2"], "number": ["5"], "Detailedreward": ["4"], "Bonusamount": ["1"]})", "Detailedreward"},
        {"four rewards", R"({"id": 3, "Fruitspecies": ["2"], "number": ["5"], "Detailedreward": ["3","3","3","3"], "Bonusamount": ["1","1","1","1"]})", "Detailedreward"},
        {"record not an object", R"("level three")", "level 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetLevels();
        std::string json = table(2, 0);
        // Inserts the record before the closing ]}, making it the third of the table. Levels 4 to
        // 20 are then absent as well, and the loop below expects them to be playable too.
        json.insert(json.size() - 2, std::string(",") + c.level3);
        write("levels.json", json);
        // Empties the log, so that the lines found below belong to this case and not to an earlier
        // one.
        write("log.txt", "");
        ze::Log::setFile(path("log.txt"));
        ReadLevels* levels = ReadLevels::getInstance();
        for (int k = 0; k < 20; ++k)
            expectPlayable(levels->records[k], k + 1);
        EXPECT_EQ(levels->records[0].number, std::vector<int>{7});  // intact records are kept as written
        std::string log = logText();
        EXPECT_NE(log.find("level 3"), std::string::npos) << log;
        EXPECT_NE(log.find(c.member), std::string::npos) << log;
        EXPECT_NE(log.find(path("levels.json")), std::string::npos) << log;
    }
}

TEST_F(ReadLevelsTest, MissingMembersReadAsZeroOrEmpty)
{
    write("levels.json", R"({"levels": [{"Fruitspecies": ["2"], "number": ["5"]}]})");
    LevelStruct record = ReadLevels::getInstance()->records[0];
    EXPECT_EQ(record.id, 0);
    // An absent cost is accepted as 0, whereas a cost of the wrong type makes the record unusable,
    // as the cases above show.
    EXPECT_EQ(record.energyConsumption, 0);
    EXPECT_EQ(record.fruitSpecies, std::vector<int>{2});
    EXPECT_TRUE(record.detailedReward.empty());
    EXPECT_TRUE(record.bonusAmount.empty());
}

TEST_F(ReadLevelsTest, AShortTableKeepsEveryLevelOfTheWindowPlayable)
{
    write("levels.json", table(5, 0));
    session().curLevel = 3;
    ReadLevels* levels = ReadLevels::getInstance();
    EXPECT_EQ(levels->records[4].id, 5);
    // Records 0 to 4 come from the file and 5 to 19 are generated, and both kinds must pass the
    // same check.
    for (int k = 0; k < 20; ++k)
        expectPlayable(levels->records[k], k + 1);
    EXPECT_NE(logText().find("holds 5 levels; levels 6 to 20 use generated records"), std::string::npos);
}

