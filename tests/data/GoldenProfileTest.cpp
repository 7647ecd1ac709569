// A store file saved by an earlier build, every profile key holding a value other than its
// default: a renamed key, a changed header or checksum, or a changed number format shows here
// as a value the store or the profile no longer reads.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Data/AllUserData.h"
#include "DataFixture.h"
#include "engine/storage/StoreCodec.h"

namespace {

// Built from the source root the build passes in, so the path holds whatever directory the test
// runs from. One test opens a store directly on this folder and must only read from it; a test
// that needs the profile works on a copy in its own temporary folder.
const std::string kGoldenFolder = std::string(ZESTREL_SOURCE_DIR) + "/tests/storage/golden";

// Binary mode keeps the bytes exactly as saved, which matters because the text goes on to
// StoreCodec::decode. A file that cannot be opened gives an empty string, so the failure shows in
// the caller's assertion on decode.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The golden file's keys and values, written out by hand rather than taken from the profile's
// table, so that a key renamed in the code no longer matches.
const ze::StoreValues& goldenValues()
{
    // The map is built once, on first use, and lives until the process ends, so the references
    // handed out to both test suites stay valid.
    static const ze::StoreValues values = [] {
        // The type of each literal picks the stored type: true is a bool, 3 an int, 37.5 a double.
        // The name is no guide, since bIsFirstPlayer_challenge_process holds an int. The fractions
        // here are exact in binary, so narrowing them to float loses nothing and they can be
        // compared for equality.
        ze::StoreValues v = {
            {"bIsFirstPlayer", true},
            {"bIsFirstPlayer_map", true},
            {"bIsFirstWheel", true},
            {"bIsFirstPlayer_challenge_process", 3},
            {"strUserName", std::string("Zoë \"Kestrel\" \\ 7")},
            {"sUserHead", 4},
            {"bIsFirstPlayer_mapGame", 5},
            {"bIsFirstPlayer_challengeGame", 6},
            {"bIsMusic", false},
            {"bIsSound", false},
            {"bIsNewPlayBag", true},
            {"fMusicValue", 37.5},
            {"fSoundValue", 62.25},
            {"sLastYear", 2026},
            {"sLastMonth", 12},
            {"sLastDay", 24},
            {"sLastHou", 23},
            {"sLastMin", 58},
            {"sLastSec", 41},
            {"sContinuesDays", 6},
            {"sCurLevel", 17},
            {"sHistoryLevel", 18},
            {"sHistoryMostHighScore", 98765},
            {"sMostLargeGate", 19},
            {"sGoldCount", 4321},
            {"sHeartCount", 7},
            {"fHeartTimer", 1234.5},
            {"fWheelTimer", 86.75},
            {"bIsLimitWheel", false},
            {"bIsFirstUseLotteryDraw", false},
        };
        // Gives ALLPROPS00 = 11 up to ALLPROPS08 = 19. Each slot has its own number, so two
        // swapped slots would show. The fixed 0 before the digit fits ids below ten only.
        for (int id = 0; id < 9; ++id)
            v["ALLPROPS0" + std::to_string(id)] = 11 + id;
        // Gives CHALLENGEGATEGOLD00 = 21 up to CHALLENGEGATEGOLD07 = 28, clear of the numbers used
        // for the props.
        for (int type = 0; type < 8; ++type)
            v["CHALLENGEGATEGOLD0" + std::to_string(type)] = 21 + type;
        return v;
    }();
    return values;
}

using GoldenProfileTest = DataFixture;

}  // namespace

TEST(GoldenStore, TheStoreReadsEveryValueOfAnOldFile)
{
    // A store of its own rather than the shared instance, so this test needs neither the fixture
    // nor a temporary folder.
    ze::UserDefault store(kGoldenFolder);
    ASSERT_EQ(store.getLoadState(), ze::UserDefault::LoadState::Loaded) << store.getLoadProblem();
    for (const auto& [key, expected] : goldenValues()) {
        SCOPED_TRACE(key);
        // Checked before the typed read, so that an absent key is reported as absent and not as a
        // wrong value.
        ASSERT_TRUE(store.hasKey(key.c_str()));
        // The type of the expected value chooses the getter. The bool, int and double reads pass a
        // fallback that differs from the expected value (false for true, 4 for 3, 0 for 37.5), so
        // a read that merely falls back cannot pass.
        std::visit(
            [&store, &key](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<T, bool>)
                    EXPECT_EQ(store.getBoolForKey(key.c_str(), !value), value);
                else if constexpr (std::is_same_v<T, int>)
                    EXPECT_EQ(store.getIntegerForKey(key.c_str(), value + 1), value);
                else if constexpr (std::is_same_v<T, double>)
                    EXPECT_EQ(store.getFloatForKey(key.c_str(), 0), static_cast<float>(value));
                else
                    EXPECT_EQ(store.getStringForKey(key.c_str()), value);
            },
            expected);
    }
    // The loop above proves that each expected key is in the file, but not that the file holds
    // nothing else. Decoding the whole text and comparing sizes settles that: 30 named keys, 9
    // props and 8 challenge types make 47.
    ze::StoreValues everything;
    std::string reason;
    ASSERT_TRUE(ze::StoreCodec::decode(readText(store.getFilePath()), everything, reason)) << reason;
    EXPECT_EQ(everything.size(), goldenValues().size());
}

TEST_F(GoldenProfileTest, TheProfileReadsEveryFieldOfAnOldFile)
{
    // The fixture has already loaded the store from an empty folder, so the file must be copied
    // first and the store read again after it; only then can loadData see the old values.
    std::filesystem::copy_file(kGoldenFolder + "/" + ze::UserDefault::kFileName, path(ze::UserDefault::kFileName));
    restart();
    ASSERT_EQ(ze::UserDefault::getInstance()->getLoadState(), ze::UserDefault::LoadState::Loaded);
    AllUserData profile;
    profile.loadData();

    struct Read {
        const char* key;
        AllUserData::Value value;
    };
    // Each getter is paired with its key by hand, without the profile's own field table, so a
    // getter that returns a neighbouring field is caught.
    const Read reads[] = {
        {"bIsFirstPlayer", profile.getIsFirstPlayer()},
        {"bIsFirstPlayer_map", profile.getIsFirstPlayer_map()},
        {"bIsFirstWheel", profile.getIsFirstWheel()},
        {"bIsFirstPlayer_challenge_process", profile.getIsFirstPlayer_challenge_process()},
        {"strUserName", profile.getUserName()},
        {"sUserHead", profile.getUserHead()},
        {"bIsFirstPlayer_mapGame", profile.getIsFirstPlayer_mapGame()},
        {"bIsFirstPlayer_challengeGame", profile.getIsFirstPlayer_challengeGame()},
        {"bIsMusic", profile.getIsMusic()},
        {"bIsSound", profile.getIsSound()},
        {"bIsNewPlayBag", profile.getIsNewPlayBag()},
        {"fMusicValue", profile.getMusicValue()},
        {"fSoundValue", profile.getSoundValue()},
        {"sLastYear", profile.getLastYear()},
        {"sLastMonth", profile.getLastMonth()},
        {"sLastDay", profile.getLastDay()},
        {"sLastHou", profile.getLastHou()},
        {"sLastMin", profile.getLastMin()},
        {"sLastSec", profile.getLastSec()},
        {"sContinuesDays", profile.getContinuesDays()},
        {"sCurLevel", profile.getCurLevel()},
        {"sHistoryLevel", profile.getHistoryLevel()},
        {"sHistoryMostHighScore", profile.getHistoryMostHighScore()},
        {"sMostLargeGate", profile.getMostLargeGate()},
        {"sGoldCount", profile.getGoldCount()},
        {"sHeartCount", profile.getHeartCount()},
        {"fHeartTimer", profile.getHeartTimer()},
        {"fWheelTimer", profile.getWheelTimer()},
        {"bIsLimitWheel", profile.getIsLimitWheel()},
        {"bIsFirstUseLotteryDraw", profile.getIsFirstUseLotteryDraw()},
    };
    for (const Read& read : reads) {
        SCOPED_TRACE(read.key);
        // A key that is not among the golden values makes at() throw, which fails the test.
        const ze::StoreValue& stored = goldenValues().at(read.key);
        std::visit(
            [&stored](const auto& value) {
                using T = std::decay_t<decltype(value)>;
                // The profile keeps floats where the golden values are doubles, so both are
                // compared as floats. For other types std::get throws when the getter's type
                // differs from the stored one, so a field changed from bool to int fails even if
                // its value looks the same.
                if constexpr (std::is_same_v<T, float>)
                    EXPECT_EQ(value, static_cast<float>(std::get<double>(stored)));
                else
                    EXPECT_EQ(value, std::get<T>(stored));
            },
            read.value);
    }
    // The bound is the profile's own constant, not 9: a tenth prop would be expected to hold 20,
    // which the golden file does not have, and the test would fail until the file covers it.
    for (int id = 0; id < AllUserData::kPropCount; ++id)
        EXPECT_EQ(profile.allProps[id], 11 + id) << "prop " << id;
    for (int type = 0; type < AllUserData::kChallengeTypeCount; ++type)
        EXPECT_EQ(profile.challengeGateGold[type], 21 + type) << "challenge type " << type;
    // Every field of the profile is covered by the file, with a value a new player does not have.
    for (const AllUserData::Field& field : AllUserData::fields()) {
        // This goes the other way, from the profile's table to the golden values. A field stored
        // at its default would pass the checks above even if it were never read, hence the second
        // condition.
        ASSERT_TRUE(goldenValues().count(field.key)) << field.key << " is missing from the golden file";
        EXPECT_NE(profile.getValue(field), field.defaultValue) << field.key;
    }
}

// No golden file is copied here: a profile loaded from an empty folder is saved, which shows that
// keys still at their defaults are written too.
TEST_F(GoldenProfileTest, TheProfileWritesTheKeysOfTheOldFile)
{
    AllUserData profile;
    profile.loadData();
    ASSERT_TRUE(profile.saveData());
    ze::StoreValues saved;
    std::string reason;
    ASSERT_TRUE(ze::StoreCodec::decode(readText(path(ze::UserDefault::kFileName)), saved, reason)) << reason;
    // Only the keys are compared, since a new profile's values differ from the golden ones by
    // design. Comparing whole lists catches a missing, an extra and a renamed key alike.
    std::vector<std::string> savedKeys, goldenKeys;
    for (const auto& entry : saved)
        savedKeys.push_back(entry.first);
    for (const auto& entry : goldenValues())
        goldenKeys.push_back(entry.first);
    EXPECT_EQ(savedKeys, goldenKeys);
}
