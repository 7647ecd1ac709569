/*
 * Keeps the player's profile in memory and copies it to and from the engine's settings store. One
 * table, fields(), ties each scalar member to its key, default and range, and both loadData() and
 * saveData() walk it, so a new scalar needs a member and one row. Prop counts and challenge
 * rewards live in maps and are stored under numbered keys beside the table. Loading brings numbers
 * into range, while saving writes what memory holds.
 */
#include "Data/AllUserData.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"

namespace {

// Joins several lambdas into one overload set, so that std::visit picks the one matching the type
// held.
template <typename... Ts>
struct Overloaded : Ts... {
    using Ts::operator()...;
};
// Lets Overloaded{...} deduce its types from the lambdas; C++17 needs this guide for an aggregate.
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

constexpr double kMaxLevel = 200;  // the levels the map holds
constexpr double kSecondsPerDay = 86400;  // a clock that ran longer is full anyway

// value, or the nearest end of [low, high] with a log line naming the key.
template <typename T>
T withinRange(const char* key, T value, double low, double high)
{
    const double number = static_cast<double>(value);
    if (number >= low && number <= high)
        return value;
    // A stored hour of 25 becomes 23 and a gold count of -5 becomes 0. A NaN fails both
    // comparisons and takes high, 86400 for fHeartTimer. The result reaches the store only with
    // the next save.
    const T kept = static_cast<T>(number < low ? low : high);
    ze::log("AllUserData: the stored %s %s is out of range; using %s", key, std::to_string(value).c_str(), std::to_string(kept).c_str());
    return kept;
}

// format must take exactly one int. The buffer holds the longest key in use, 17 letters and up to
// 11 characters of number.
std::string formatKey(const char* format, int id)
{
    char key[40];
    std::snprintf(key, sizeof key, format, id);
    return key;
}

}  // namespace

const std::vector<AllUserData::Field>& AllUserData::fields()
{
    // Built on the first call and shared from then on. The default must have the member's exact
    // type, because loadData() reads it with std::get, which throws on a mismatch: hence 100.0f
    // for a float and an explicit std::string for a text. Renaming a key loses the value players
    // have stored under it.
    static const std::vector<Field> table = {
        {"bIsFirstPlayer", &AllUserData::m_isFirstPlayer, false},
        {"bIsFirstPlayer_map", &AllUserData::m_isFirstPlayer_map, false},
        {"bIsFirstWheel", &AllUserData::m_isFirstWheel, false},
        {"bIsFirstPlayer_challenge_process", &AllUserData::m_isFirstPlayer_challenge_process, -1},
        {"strUserName", &AllUserData::m_userName, std::string("helloGirl")},
        {"sUserHead", &AllUserData::m_userHead, 0},
        {"bIsFirstPlayer_mapGame", &AllUserData::m_isFirstPlayer_mapGame, -1},
        {"bIsFirstPlayer_challengeGame", &AllUserData::m_isFirstPlayer_challengeGame, -1},
        {"bIsMusic", &AllUserData::m_isMusic, true},
        {"bIsSound", &AllUserData::m_isSound, true},
        {"bIsNewPlayBag", &AllUserData::m_isNewPlayBag, false},
        {"fMusicValue", &AllUserData::m_musicValue, 100.0f},
        {"fSoundValue", &AllUserData::m_soundValue, 100.0f},
        {"sLastYear", &AllUserData::m_lastYear, 0},
        {"sLastMonth", &AllUserData::m_lastMonth, 0},
        {"sLastDay", &AllUserData::m_lastDay, 0},
        {"sLastHou", &AllUserData::m_lastHou, 0, 0, 23},
        {"sLastMin", &AllUserData::m_lastMin, 0, 0, 59},
        {"sLastSec", &AllUserData::m_lastSec, 0, 0, 60},
        {"sContinuesDays", &AllUserData::m_continuesDays, 0, 0, kMaxCount},
        {"sCurLevel", &AllUserData::m_curLevel, 1, 1, kMaxLevel},
        {"sHistoryLevel", &AllUserData::m_historyLevel, 1, 1, kMaxLevel},
        {"sHistoryMostHighScore", &AllUserData::m_historyMostHighScore, 0, 0, kMaxCount},
        {"sMostLargeGate", &AllUserData::m_mostLargeGate, 0, 0, kMaxLevel},
        {"sGoldCount", &AllUserData::m_goldCount, 0, 0, kMaxCount},
        {"sHeartCount", &AllUserData::m_heartCount, 25, 0, kMaxCount},
        {"fHeartTimer", &AllUserData::m_heartTimer, 3000.0f, 0, kSecondsPerDay},
        {"fWheelTimer", &AllUserData::m_wheelTimer, 0.0f, 0, kSecondsPerDay},
        {"bIsLimitWheel", &AllUserData::m_isLimitWheel, true},
        {"bIsFirstUseLotteryDraw", &AllUserData::m_isFirstUseLotteryDraw, true},
    };
    return table;
}

// Prop 3 is stored as "ALLPROPS03"; the number is padded to two digits.
std::string AllUserData::propKey(int propId)
{
    return formatKey("ALLPROPS%02d", propId);
}

std::string AllUserData::challengeGoldKey(int type)
{
    return formatKey("CHALLENGEGATEGOLD%02d", type);
}

AllUserData::AllUserData() = default;

AllUserData::~AllUserData() = default;

void AllUserData::initData()
{
    loadData();
}

// The lambda names Value as its return type because std::visit needs the same type from every
// alternative.
AllUserData::Value AllUserData::getValue(const Field& field) const
{
    return std::visit([this](auto member) -> Value { return this->*member; }, field.member);
}

// A value of another type than the member is ignored without notice. Neither the field's range is
// applied nor anything saved.
void AllUserData::setValue(const Field& field, const Value& value)
{
    std::visit(
        [this, &value](auto member) {
            using T = std::decay_t<decltype(this->*member)>;
            if (const T* typed = std::get_if<T>(&value))
                this->*member = *typed;
        },
        field.member);
}

// Replaces what is in memory, so changes not saved before are lost.
void AllUserData::loadData()
{
    ze::UserDefault* store = ze::UserDefault::getInstance();
    for (const Field& field : fields()) {
        std::visit(Overloaded{
                       [&](bool AllUserData::*member) {
                           this->*member = store->getBoolForKey(field.key, std::get<bool>(field.defaultValue));
                       },
                       [&](int AllUserData::*member) {
                           this->*member = withinRange(field.key, store->getIntegerForKey(field.key, std::get<int>(field.defaultValue)),
                                                       field.low, field.high);
                       },
                       [&](float AllUserData::*member) {
                           this->*member = withinRange(field.key, store->getFloatForKey(field.key, std::get<float>(field.defaultValue)),
                                                       field.low, field.high);
                       },
                       [&](std::string AllUserData::*member) {
                           this->*member = store->getStringForKey(field.key, std::get<std::string>(field.defaultValue));
                       },
                   },
                   field.member);
    }
    // Also drops counts under ids outside the stored range. challengeGateGold is not cleared; only
    // its stored types are overwritten.
    allProps.clear();
    auto count = [store](const std::string& key) { return withinRange(key.c_str(), store->getIntegerForKey(key.c_str(), 0), 0, kMaxCount); };
    for (int id = 0; id < kPropCount; ++id)
        allProps[id] = count(propKey(id));
    for (int type = 0; type < kChallengeTypeCount; ++type)
        challengeGateGold[type] = count(challengeGoldKey(type));
}

// Rewrites the whole profile each time, and every adder in the class ends up here.
bool AllUserData::saveData()
{
    ze::UserDefault* store = ze::UserDefault::getInstance();
    auto write = [store](const Field& field, const Value& value) {
        std::visit(Overloaded{
                       [&](bool v) { store->setBoolForKey(field.key, v); },
                       [&](int v) { store->setIntegerForKey(field.key, v); },
                       [&](float v) { store->setFloatForKey(field.key, v); },
                       [&](const std::string& v) { store->setStringForKey(field.key, v); },
                   },
                   value);
    };
    for (const Field& field : fields())
        write(field, getValue(field));
    // operator[] adds a missing id with count 0, so every key gets written; it is also why this
    // method cannot be const.
    for (int id = 0; id < kPropCount; ++id)
        store->setIntegerForKey(propKey(id).c_str(), allProps[id]);
    for (int type = 0; type < kChallengeTypeCount; ++type)
        store->setIntegerForKey(challengeGoldKey(type).c_str(), challengeGateGold[type]);
    return store->flush();
}

// An id not yet present starts at 0, and a negative delta takes props away. The sum is not limited
// here: a count of -1 would be saved as it is and become 0 at the next load.
void AllUserData::addPropsCount(int propId, int delta)
{
    allProps[propId] += delta;
}
