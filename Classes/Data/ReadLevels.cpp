/*
 * Supplies level records from a JSON table, holding one window of them in memory and filling gaps
 * with generated records. getInstance compares session().curLevel with the loaded window and calls
 * init when it lies outside, so the current level must be set before a record is asked for. init
 * tries the writable copy, then the resource, then generation; parseWindow turns the text into
 * records and readRecord repairs single members. Outside the log lines, a caller gets no sign that
 * a record was generated.
 */
#include "Data/ReadLevels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "Data/Session.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "rapidjson/document.h"
#include "rapidjson/error/en.h"

ReadLevels* ReadLevels::m_pInstance = nullptr;

namespace {

constexpr const char* kFileName = "levels.json";
constexpr int kMaxGoals = 4;
constexpr int kMaxRewards = 3;  // the result screen has three award slots
constexpr int kMaxFruitKind = 7;

const char* sourceFileName()
{
    const char* slash = std::strrchr(__FILE__, '/');
    return slash ? slash + 1 : __FILE__;
}

// Ids 2 and 4 and those outside 1 to 13 are refused.
bool isRewardId(int id)
{
    return id == 1 || id == 3 || (id >= 5 && id <= 13);
}

// Reads one array of decimal strings (integers are taken as they are). Missing is an empty list;
// false when the member is there but is not such an array.
bool readIntList(const rapidjson::Value& level, const char* name, std::vector<int>& out)
{
    // The list is emptied first, but a bad element met halfway leaves the earlier ones in it, so
    // callers must replace the list on false.
    out.clear();
    auto it = level.FindMember(name);
    if (it == level.MemberEnd())
        return true;
    if (!it->value.IsArray())
        return false;
    for (const rapidjson::Value& element : it->value.GetArray()) {
        // atoi turns text that is not a number into 0, which the later checks refuse as a fruit
        // kind, a count, a reward id or an amount.
        if (element.IsString())
            out.push_back(std::atoi(element.GetString()));
        else if (element.IsInt())
            out.push_back(element.GetInt());
        else
            return false;
    }
    return true;
}

// Missing reads as 0; false when the member is there but is not an integer.
bool readInt(const rapidjson::Value& level, const char* name, int& out)
{
    out = 0;
    auto it = level.FindMember(name);
    if (it == level.MemberEnd())
        return true;
    if (!it->value.IsInt())
        return false;
    out = it->value.GetInt();
    return true;
}

// Each fruit kind needs its own count, so lists of different lengths fail. An empty list fails
// too, which means a record without goals gets generated ones.
bool goalsPlayable(const LevelStruct& record)
{
    if (record.fruitSpecies.empty() || record.fruitSpecies.size() > kMaxGoals || record.fruitSpecies.size() != record.number.size())
        return false;
    for (size_t i = 0; i < record.fruitSpecies.size(); ++i) {
        if (record.fruitSpecies[i] < 1 || record.fruitSpecies[i] > kMaxFruitKind || record.number[i] < 1)
            return false;
    }
    return true;
}

// Unlike goals, rewards may be absent: two empty lists pass, and the level then pays nothing.
bool rewardsPayable(const LevelStruct& record)
{
    if (record.detailedReward.size() > kMaxRewards || record.detailedReward.size() != record.bonusAmount.size())
        return false;
    for (size_t i = 0; i < record.detailedReward.size(); ++i) {
        if (!isRewardId(record.detailedReward[i]) || record.bonusAmount[i] < 1)
            return false;
    }
    return true;
}

// Builds the record of level from its file entry; every member that cannot be used is logged
// and taken from the generated record instead.
LevelStruct readRecord(const rapidjson::Value& entry, int level, const std::string& source)
{
    LevelStruct fallback = ReadLevels::fallbackRecord(level);
    if (!entry.IsObject()) {
        ze::log("levels: %s, level %d is not an object; using a generated record", source.c_str(), level);
        return fallback;
    }
    LevelStruct record;
    // A missing id stays 0; only an id of the wrong type is replaced by the level number.
    if (!readInt(entry, "id", record.id)) {
        ze::log("levels: %s, level %d: \"id\" is not an integer", source.c_str(), level);
        record.id = level;
    }
    if (!readInt(entry, "Energyconsumption", record.energyConsumption) || record.energyConsumption < 0) {
        ze::log("levels: %s, level %d: \"Energyconsumption\" is not a heart count; using %d", source.c_str(), level,
                fallback.energyConsumption);
        record.energyConsumption = fallback.energyConsumption;
    }
    // If the first list fails, the second is not read. Both are then replaced together, because
    // entry i of one belongs to entry i of the other.
    bool goalsRead = readIntList(entry, "Fruitspecies", record.fruitSpecies) && readIntList(entry, "number", record.number);
    if (!goalsRead || !goalsPlayable(record)) {
        ze::log("levels: %s, level %d: \"Fruitspecies\"/\"number\" are not 1 to %d goals of fruit kinds 1 to %d; using generated goals",
                source.c_str(), level, kMaxGoals, kMaxFruitKind);
        record.fruitSpecies = fallback.fruitSpecies;
        record.number = fallback.number;
    }
    bool rewardsRead = readIntList(entry, "Detailedreward", record.detailedReward) && readIntList(entry, "Bonusamount", record.bonusAmount);
    if (!rewardsRead || !rewardsPayable(record)) {
        ze::log("levels: %s, level %d: \"Detailedreward\"/\"Bonusamount\" are not up to %d known rewards; using generated rewards",
                source.c_str(), level, kMaxRewards);
        record.detailedReward = fallback.detailedReward;
        record.bonusAmount = fallback.bonusAmount;
    }
    return record;
}

}  // namespace

ReadLevels* ReadLevels::getInstance()
{
    if (!m_pInstance) {
        m_pInstance = new ReadLevels();
        m_pInstance->init(session().curLevel);
        return m_pInstance;
    }
    // The window is counted in file levels, so the level is folded before the comparison: level
    // 165 becomes 5 and needs no reload while levels 1 to 20 are loaded.
    int level = foldLevel(session().curLevel);
    // windowStart is exclusive and windowEnd inclusive: 20 and 40 mean levels 21 to 40.
    if (level <= m_pInstance->windowStart || level > m_pInstance->windowEnd)
        m_pInstance->init(session().curLevel);
    return m_pInstance;
}

int ReadLevels::foldLevel(int level)
{
    if (level < 1)
        return 1;
    // Shifting to a zero base keeps 160 at 160 instead of 0; 161 becomes 1 and 200 becomes 40.
    return (level - 1) % kLevelsInFile + 1;
}

// Level 100 costs 3 hearts and has 3 goals of 35 fruits each, of kinds 5, 2 and 4, with a reward
// of 35 of id 3. The step of 2 modulo 5 keeps up to four kinds distinct, so no goal repeats a
// fruit.
LevelStruct ReadLevels::fallbackRecord(int level)
{
    level = foldLevel(level);
    LevelStruct record;
    record.id = level;
    record.energyConsumption = std::min(5, 1 + level / 40);
    int goals = std::min(kMaxGoals, 1 + (level - 1) / 40);
    for (int j = 0; j < goals; ++j) {
        record.fruitSpecies.push_back((level - 1 + 2 * j) % 5 + 1);
        record.number.push_back(10 + level / 4);
    }
    record.detailedReward = {3};
    record.bonusAmount = {10 + level / 4};
    return record;
}

// This never reloads the window. A level outside it gets a generated record even if the file has
// one, so go through getInstance with curLevel set to that level.
LevelStruct ReadLevels::levelRecord(int level) const
{
    int folded = foldLevel(level);
    if (folded <= windowStart || folded > windowEnd)
        return fallbackRecord(folded);
    return records[(folded - 1) % kWindowSize];
}

void ReadLevels::init(int level)
{
    level = foldLevel(level);
    ze::log("level =============%d", level);
    // Integer division rounds down to a multiple of the window size: level 45 gives 44 / 20 * 20 =
    // 40, so the window is 41 to 60.
    windowStart = (level - 1) / kWindowSize * kWindowSize;
    windowEnd = windowStart + kWindowSize;

    ze::FileUtils* files = ze::FileUtils::getInstance();
    const std::string writable = files->getWritablePath() + kFileName;
    std::string text = files->getStringFromFile(writable);
    if (!text.empty()) {
        ze::log("%s, %d", sourceFileName(), __LINE__);
        // A copy that parses ends the search, even if some of its records had to be generated.
        if (parseWindow(text, writable))
            return;
        ze::log("levels: the copy %s cannot be used; reading the game's own table", writable.c_str());
    }
    ze::log("%s, %d", sourceFileName(), __LINE__);
    const std::string resource = files->fullPathForFilename(kFileName);
    text = resource.empty() ? std::string() : files->getStringFromFile(resource);
    if (text.empty()) {
        ze::log("levels: %s cannot be found or read; levels %d to %d use generated records", kFileName, windowStart + 1, windowEnd);
    } else if (parseWindow(text, resource)) {
        savaDataByString(text);
        return;
    }
    // Reached when neither source gave a usable table. It overwrites every slot, so no record of
    // the previous window remains under the new bounds.
    for (int k = 0; k < kWindowSize; ++k)
        records[k] = fallbackRecord(windowStart + k + 1);
}

// Refills the window already selected without moving it. Text without a usable table leaves the
// records as they were.
void ReadLevels::initDataByString(const std::string& json)
{
    parseWindow(json, m_source);
}

void ReadLevels::savaDataByString(const std::string& json) {}

// Both false returns come before any record is written, so a failed source cannot leave a
// half-filled window.
bool ReadLevels::parseWindow(const std::string& json, const std::string& source)
{
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file must not run the stack out.
    document.Parse<rapidjson::kParseIterativeFlag>(json.c_str(), json.size());
    if (document.HasParseError()) {
        ze::log("levels: %s does not parse: %s at offset %zu", source.c_str(), rapidjson::GetParseError_En(document.GetParseError()),
                document.GetErrorOffset());
        return false;
    }
    const rapidjson::Value* found = nullptr;
    if (document.IsObject()) {
        auto member = document.FindMember("levels");
        if (member != document.MemberEnd() && member->value.IsArray() && !member->value.Empty())
            found = &member->value;
    }
    if (!found) {
        ze::log("levels: %s has no non-empty \"levels\" array", source.c_str());
        return false;
    }
    const rapidjson::Value& list = *found;
    const int available = static_cast<int>(list.Size());
    // With 30 levels in the file and the window 21 to 40, levels 31 to 40 are generated. The max
    // keeps the reported range inside the window when the file ends before it.
    if (available < windowEnd)
        ze::log("levels: %s holds %d levels; levels %d to %d use generated records", source.c_str(), available,
                std::max(available, windowStart) + 1, windowEnd);
    // i is the zero-based array index, so the level number is i + 1; the slot is counted from the
    // start of the window.
    for (int i = windowStart; i < windowEnd; ++i)
        records[i - windowStart] = i < available ? readRecord(list[i], i + 1, source) : fallbackRecord(i + 1);
    return true;
}
