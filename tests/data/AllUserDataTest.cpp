/*
 * Checks how the player's profile is loaded, changed and saved through the UserDefault store. Most
 * tests change one AllUserData, call restart() and load another, so that only what was really
 * saved can be seen. The table from AllUserData::fields() lets tests go through the fields without
 * naming them, while props and gate gold are maps with numbered keys and are checked apart.
 */
#include "Data/AllUserData.h"

#include "DataFixture.h"

using AllUserDataTest = DataFixture;

TEST_F(AllUserDataTest, AFirstLaunchLoadsANewPlayersProfile)
{
    AllUserData profile;
    profile.initData();
    EXPECT_EQ(profile.getHeartCount(), 25);
    EXPECT_EQ(profile.getHeartTimer(), 3000.0f);
    EXPECT_EQ(profile.getGoldCount(), 0);
    EXPECT_EQ(profile.getCurLevel(), 1);
    EXPECT_EQ(profile.getHistoryLevel(), 1);
    EXPECT_TRUE(profile.getIsMusic());
    EXPECT_TRUE(profile.getIsSound());
    EXPECT_EQ(profile.getMusicValue(), 100.0f);
    EXPECT_EQ(profile.getSoundValue(), 100.0f);
    EXPECT_EQ(profile.getUserName(), "helloGirl");
    EXPECT_EQ(profile.getIsFirstPlayer_challenge_process(), -1);
    EXPECT_EQ(profile.getIsFirstPlayer_mapGame(), -1);
    EXPECT_EQ(profile.getIsFirstPlayer_challengeGame(), -1);
    EXPECT_TRUE(profile.getIsLimitWheel());
    EXPECT_TRUE(profile.getIsFirstUseLotteryDraw());
    EXPECT_EQ(profile.getLastYear(), 0);
    // Both maps are filled even when nothing is stored: props have the ids 0 to 8, and gate gold
    // has eight entries.
    EXPECT_EQ(profile.allProps.size(), 9u);
    EXPECT_EQ(profile.challengeGateGold.size(), 8u);
    for (const auto& [id, count] : profile.allProps)
        EXPECT_EQ(count, 0) << "prop " << id;
}

TEST_F(AllUserDataTest, EveryFieldRoundTripsThroughItsKey)
{
    // Each field gets a value no new player has, so a field that is not saved or not loaded shows.
    AllUserData saved;
    for (const AllUserData::Field& field : AllUserData::fields()) {
        // The type of the default value decides the change: a bool is flipped, a string gets a
        // suffix with a non-ASCII letter, and a number grows by 7.25. An int 25 becomes 32 and a
        // float 3000 becomes 3007.25, whose fraction would be lost if it were stored as an int. A
        // much larger step could pass a limit applied on load, such as 23 for sLastHou, and make
        // the comparison fail.
        AllUserData::Value changed = std::visit(
            [](const auto& value) -> AllUserData::Value {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    return !value;
                else if constexpr (std::is_same_v<T, std::string>)
                    return value + " Zoë";
                else
                    return static_cast<T>(value + 7.25);
            },
            field.defaultValue);
        saved.setValue(field, changed);
        // If the value still equalled the default, a field that is never saved would pass
        // unnoticed, so the test stops here.
        ASSERT_NE(saved.getValue(field), field.defaultValue) << field.key;
    }
    saved.challengeGateGold[7] = 4;
    saved.addPropsCount(8, 6);
    ASSERT_TRUE(saved.saveData());
    restart();
    AllUserData loaded;
    loaded.loadData();
    for (const AllUserData::Field& field : AllUserData::fields())
        EXPECT_EQ(loaded.getValue(field), saved.getValue(field)) << field.key;
    EXPECT_EQ(loaded.allProps, saved.allProps);
    EXPECT_EQ(loaded.challengeGateGold, saved.challengeGateGold);
    // The keys themselves are pinned by the golden profile (GoldenProfileTest); these are the
    // two key patterns of the maps.
    ze::UserDefault* store = ze::UserDefault::getInstance();
    // Ids are padded to two digits in the keys: prop 8 is stored under "ALLPROPS08".
    EXPECT_EQ(store->getIntegerForKey("ALLPROPS08"), 6);
    EXPECT_EQ(store->getIntegerForKey("CHALLENGEGATEGOLD07"), 4);
}

TEST_F(AllUserDataTest, AddersSaveAtOnceAndSettersDoNot)
{
    AllUserData profile;
    profile.loadData();
    profile.setGoldCount(50);
    profile.setHeartCount(3);  // not saved by itself...
    // The gold becomes 50 - 30 = 20, and the save takes the hearts set just before along with it.
    profile.addGoldCount(-30);  // ...but every adder saves the whole profile
    restart();
    AllUserData reloaded;
    reloaded.loadData();
    EXPECT_EQ(reloaded.getGoldCount(), 20);
    EXPECT_EQ(reloaded.getHeartCount(), 3);

    reloaded.setHeartCount(9);
    restart();
    AllUserData again;
    again.loadData();
    // The 9 was set without any adder after it, so the restart loses it and the 3 of the last save
    // comes back.
    EXPECT_EQ(again.getHeartCount(), 3);
}

TEST_F(AllUserDataTest, PropCountsAreSavedOnlyBySaveDataAndOnlyForIds0To8)
{
    AllUserData profile;
    profile.loadData();
    // Unlike addGoldCount(), this adder changes memory only, so the count is gone after the
    // restart.
    profile.addPropsCount(3, 2);
    restart();
    AllUserData lost;
    lost.loadData();
    EXPECT_EQ(lost.allProps[3], 0);

    lost.addPropsCount(3, 2);
    // Ids outside 0 to 8 are accepted in memory, but saveData() writes no key for them. They last
    // only as long as this object.
    lost.addPropsCount(9, 5);
    lost.addPropsCount(-1, 5);
    EXPECT_EQ(lost.allProps[9], 5);
    ASSERT_TRUE(lost.saveData());
    restart();
    ze::UserDefault* store = ze::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("ALLPROPS03"), 2);
    EXPECT_FALSE(store->hasKey("ALLPROPS09"));
    EXPECT_FALSE(store->hasKey("ALLPROPS-1"));
    AllUserData kept;
    kept.loadData();
    EXPECT_EQ(kept.allProps[3], 2);
    // Loading makes entries for the known ids only. count() is used because operator[] would add
    // the missing entry itself.
    EXPECT_EQ(kept.allProps.count(9), 0u);
}

TEST_F(AllUserDataTest, ADamagedStoreFallsBackToThePreviousSave)
{
    AllUserData profile;
    profile.loadData();
    profile.addGoldCount(50);  // first save
    profile.addGoldCount(25);  // second save: the first becomes the backup
    std::string newest = path(ze::UserDefault::kFileName);
    // The newest save holds 50 + 25 = 75. Cut to half its length it cannot be read, so loading
    // must return to the backup with 50 and say so in the log.
    std::filesystem::resize_file(newest, std::filesystem::file_size(newest) / 2);
    restart();
    AllUserData recovered;
    recovered.loadData();
    EXPECT_EQ(recovered.getGoldCount(), 50);
    EXPECT_NE(logText().find("is damaged"), std::string::npos);
}

// A damaged or hand-edited profile can hold numbers the game cannot use: each is moved to the
// nearest value it can, with a log line naming the key; a usable value is kept as it is.
TEST_F(AllUserDataTest, StoredNumbersOutsideTheirRangeAreClampedOnLoad)
{
    struct Case {
        const char* key;
        double stored;  // written as an int where it is whole, as a double otherwise
        double loaded;
    };
    // The lower limit is 0 for most keys but 1 for the levels, and upper limits differ: 200 for
    // sCurLevel, 23 for sLastHou, 60 for sLastSec and 86400 for fHeartTimer. Rows whose two
    // numbers are equal, such as 200 or 3004.5, check that a usable value is neither changed nor
    // logged.
    const Case cases[] = {
        {"sHeartCount", -2147483648.0, 0},  {"sHeartCount", 40, 40},         {"sHeartCount", 2147483647.0, AllUserData::kMaxCount},
        {"sGoldCount", -5, 0},              {"sGoldCount", 123456, 123456},   {"ALLPROPS03", -1, 0},
        {"CHALLENGEGATEGOLD07", -9, 0},     {"sHistoryMostHighScore", -1, 0}, {"sCurLevel", 0, 1},
        {"sCurLevel", 5000, 200},           {"sCurLevel", 200, 200},          {"sHistoryLevel", -3, 1},
        {"sMostLargeGate", -1, 0},          {"sLastHou", 1000000000, 23},     {"sLastMin", -1, 0},
        {"sLastSec", 61, 60},               {"sContinuesDays", -2, 0},        {"fHeartTimer", -50.5, 0},
        {"fHeartTimer", 3004.5, 3004.5},    {"fHeartTimer", 1e30, 86400},     {"fWheelTimer", -1.5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << " = " << c.stored);
        ze::UserDefault* store = ze::UserDefault::getInstance();
        if (c.stored == static_cast<int>(c.stored))
            store->setIntegerForKey(c.key, static_cast<int>(c.stored));
        else
            store->setDoubleForKey(c.key, c.stored);
        ASSERT_TRUE(store->flush());
        restart();
        // The log keeps growing from row to row. Taking its length just before the load limits the
        // checks below to the lines of this load.
        const size_t logBefore = logText().size();
        AllUserData profile;
        profile.loadData();
        const std::string key = c.key;
        double loaded = 0;
        // The map entries are read at the fixed ids 3 and 7. A new row with another id would be
        // compared with the wrong entry unless this is changed too.
        if (key.rfind("ALLPROPS", 0) == 0)
            loaded = profile.allProps[3];
        else if (key.rfind("CHALLENGEGATEGOLD", 0) == 0)
            loaded = profile.challengeGateGold[7];
        for (const AllUserData::Field& field : AllUserData::fields()) {
            if (key == field.key)
                loaded = std::visit([](const auto& v) -> double {
                    // The visitor must compile for strings as well. They give -1, which no row
                    // expects, so a string key put in the table by mistake fails.
                    if constexpr (std::is_arithmetic_v<std::decay_t<decltype(v)>>)
                        return static_cast<double>(v);
                    else
                        return -1;
                }, profile.getValue(field));
        }
        EXPECT_DOUBLE_EQ(loaded, c.loaded);
        const std::string log = logText().substr(logBefore);
        // A log line is expected exactly when the table says that the value changes.
        const bool clamped = c.stored != c.loaded;
        EXPECT_EQ(log.find("AllUserData: the stored " + key) != std::string::npos, clamped) << log;
        // The first and the last match are the same when there is one line, and both are npos when
        // there is none, so this fails only for two or more.
        EXPECT_EQ(log.find("out of range") == log.rfind("out of range"), true) << "one line: " << log;
        // Without this, an out-of-range value of this row could be clamped and logged again during
        // the next one.
        store->deleteValueForKey(c.key);
    }
}
