/*
 * Prints the saved profile as JSON and, when asked, changes some of its keys first. The arguments
 * are parsed into text pairs, and each pair is resolved to a typed change before the store is
 * opened. The changes are then applied to a loaded profile, which is saved and printed. JSON goes
 * to stdout and messages to stderr, so the output can be piped.
 */
#include "ProfileCommand.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Data/AllUserData.h"
#include "engine/files/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "rapidjson/prettywriter.h"
#include "rapidjson/stringbuffer.h"

namespace {

constexpr const char* kUsage =
    "usage: zestrel profile [--data-dir DIR] [--set KEY=VALUE ...]\n"
    "  prints the saved profile as JSON; --set changes keys (typed as printed) and saves\n";

struct Options {
    std::string dataDir;
    // Kept in command-line order, so when a key is given twice the later value wins.
    std::vector<std::pair<std::string, std::string>> changes;
    bool help = false;
};

// A change resolved against the profile: a scalar field, or an entry of one of the two maps.
struct Change {
    // After a successful resolve() exactly one of field and map is set; mapKey counts only with
    // map.
    const AllUserData::Field* field = nullptr;
    std::map<int, int> AllUserData::*map = nullptr;
    int mapKey = 0;
    AllUserData::Value value;
};

bool parseOptions(int argc, char** argv, Options& out, std::string& error)
{
    bool inSet = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line is still reported as
            // an error instead of showing the help.
            out.help = true;
        } else if (arg == "--data-dir") {
            if (++i >= argc) {
                error = "--data-dir needs a folder";
                return false;
            }
            out.dataDir = argv[i];
            // Ends the run of pairs: after a folder, further KEY=VALUE arguments need a new --set.
            inSet = false;
        } else if (arg == "--set") {
            inSet = true;
            // Only looks ahead; the pair itself is taken by the next pass of the loop. That lets
            // one --set take several, as in --set a=1 b=2.
            if (i + 1 >= argc || std::strchr(argv[i + 1], '=') == nullptr) {
                error = "--set needs KEY=VALUE";
                return false;
            }
        } else if (inSet && arg.find('=') != std::string::npos && arg.rfind("--", 0) != 0) {
            // Splits at the first equals sign, so a=b=c gives the key a and the value b=c.
            size_t equals = arg.find('=');
            out.changes.emplace_back(arg.substr(0, equals), arg.substr(equals + 1));
        } else {
            error = "unexpected argument " + arg;
            return false;
        }
    }
    return true;
}

std::optional<int> parseInt(const std::string& text)
{
    // Without this check empty text would pass as 0, since strtol stops at once on the terminator.
    if (text.empty())
        return std::nullopt;
    // strtol reports overflow through errno and doesn't clear it on success, so an old error must
    // be wiped first.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    // The end pointer catches trailing characters, as in 12x. The range test matters where long is
    // wider than int: 3000000000 then parses without an error but doesn't fit.
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

// Parses text as whichever type like holds; the value in like is ignored. Returns nothing when the
// text doesn't fit that type.
std::optional<AllUserData::Value> parseTyped(const AllUserData::Value& like, const std::string& text)
{
    if (std::holds_alternative<bool>(like)) {
        if (text == "true" || text == "1")
            return AllUserData::Value(true);
        if (text == "false" || text == "0")
            return AllUserData::Value(false);
        return std::nullopt;
    }
    if (std::holds_alternative<int>(like)) {
        std::optional<int> value = parseInt(text);
        return value ? std::optional<AllUserData::Value>(*value) : std::nullopt;
    }
    if (std::holds_alternative<float>(like)) {
        errno = 0;
        char* end = nullptr;
        float value = std::strtof(text.c_str(), &end);
        // strtof accepts inf and nan without an error, and JSON has no number for them, so the
        // finite test turns them away.
        if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value))
            return std::nullopt;
        return AllUserData::Value(value);
    }
    return AllUserData::Value(text);
}

const char* typeName(const AllUserData::Value& like)
{
    // Indexed by the variant's position, so the order must match the alternatives of
    // AllUserData::Value.
    static const char* names[] = {"a boolean (true or false)", "an integer", "a number", "a string"};
    return names[like.index()];
}

// Resolves "KEY" against the profile's keys; false with a message on stderr.
bool resolve(const std::string& key, const std::string& text, Change& out)
{
    // Starts as an int because the entries of both maps are ints; a matching field replaces it
    // with its own type.
    AllUserData::Value like = 0;
    for (const AllUserData::Field& field : AllUserData::fields()) {
        if (key == field.key) {
            out.field = &field;
            like = field.defaultValue;
        }
    }
    // The maps are searched only when no field matched, so a field wins over a map entry of the
    // same name.
    for (int id = 0; !out.field && id < AllUserData::kPropCount; ++id) {
        if (key == AllUserData::propKey(id)) {
            out.map = &AllUserData::allProps;
            out.mapKey = id;
        }
    }
    for (int type = 0; !out.field && type < AllUserData::kChallengeTypeCount; ++type) {
        if (key == AllUserData::challengeGoldKey(type)) {
            out.map = &AllUserData::challengeGateGold;
            out.mapKey = type;
        }
    }
    if (!out.field && !out.map) {
        std::fprintf(stderr, "zestrel profile: unknown key %s\n", key.c_str());
        return false;
    }
    std::optional<AllUserData::Value> value = parseTyped(like, text);
    if (!value) {
        std::fprintf(stderr, "zestrel profile: %s takes %s, not \"%s\"\n", key.c_str(), typeName(like), text.c_str());
        return false;
    }
    out.value = *value;
    return true;
}

void apply(AllUserData& profile, const Change& change)
{
    // In the map branch the value holds an int, because resolve() parsed it against the int it
    // starts with.
    if (change.field)
        profile.setValue(*change.field, change.value);
    else
        (profile.*change.map)[change.mapKey] = std::get<int>(change.value);
}

// The shortest decimal that reads back as the same float (0.1f prints as 0.1, not 0.100000001).
void writeFloat(rapidjson::PrettyWriter<rapidjson::StringBuffer>& writer, float value)
{
    char text[32];
    // Start with all the integer digits so that 100 prints as 100, not 1e+02.
    int first = std::fabs(value) >= 1 ? std::min(9, static_cast<int>(std::log10(std::fabs(value))) + 1) : 1;
    // Nine significant digits are enough for any finite float to read back exactly, so the loop
    // ends on an exact text. For 123.5 it starts at 3 digits, gets 124, which differs, and stops
    // at 4 with 123.5.
    for (int digits = first; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtof(text, nullptr) == value)
            break;
    }
    std::string number = text;
    // Keeps a whole number recognizable as a float: 100 is written as 100.0, while 1e-05 is left
    // as it is.
    if (number.find_first_of(".eE") == std::string::npos)
        number += ".0";
    // Written raw so that the writer doesn't format the number again.
    writer.RawValue(number.c_str(), number.size(), rapidjson::kNumberType);
}

std::string profileJson(const AllUserData& profile)
{
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const AllUserData::Field& field : AllUserData::fields()) {
        writer.Key(field.key);
        AllUserData::Value value = profile.getValue(field);
        if (const bool* b = std::get_if<bool>(&value))
            writer.Bool(*b);
        else if (const int* i = std::get_if<int>(&value))
            writer.Int(*i);
        else if (const float* f = std::get_if<float>(&value))
            writeFloat(writer, *f);
        else
            writer.String(std::get<std::string>(value).c_str());
    }
    // Writes every id below count, with 0 for one that has no entry, so the printed keys don't
    // depend on what the map holds. Using find keeps the lookup from adding entries.
    auto writeMap = [&writer](const std::map<int, int>& entries, int count, std::string (*keyOf)(int)) {
        for (int id = 0; id < count; ++id) {
            auto it = entries.find(id);
            writer.Key(keyOf(id).c_str());
            writer.Int(it == entries.end() ? 0 : it->second);
        }
    };
    writeMap(profile.allProps, AllUserData::kPropCount, &AllUserData::propKey);
    writeMap(profile.challengeGateGold, AllUserData::kChallengeTypeCount, &AllUserData::challengeGoldKey);
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

void reportStore(const ze::UserDefault& store)
{
    if (store.getLoadState() == ze::UserDefault::LoadState::Recovered)
        std::fprintf(stderr, "zestrel profile: %s; the previous copy is used\n", store.getLoadProblem().c_str());
    else if (store.getLoadState() == ze::UserDefault::LoadState::Unreadable)
        std::fprintf(stderr, "zestrel profile: the saved profile cannot be read (%s); the game would start from the defaults\n",
                     store.getLoadProblem().c_str());
}

}  // namespace

// Returns 0 on success or help, 2 for bad arguments, keys or values, and 1 when saving fails.
int runProfileCommand(int argc, char** argv)
{
    Options options;
    std::string error;
    if (!parseOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "zestrel profile: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    // Everything is resolved before the store is loaded, so one bad pair stops the command with
    // none of the others applied.
    std::vector<Change> changes(options.changes.size());
    for (size_t i = 0; i < options.changes.size(); ++i) {
        if (!resolve(options.changes[i].first, options.changes[i].second, changes[i]))
            return 2;
    }

    ze::FileUtils* files = ze::FileUtils::getInstance();
    if (!options.dataDir.empty())
        files->setWritablePath(options.dataDir);
    ze::UserDefault* store = ze::UserDefault::getInstance();
    // Must come after setWritablePath(), since the folder to load from is read back from files.
    store->reload(files->getWritablePath());
    reportStore(*store);

    AllUserData profile;
    profile.loadData();
    // Without changes nothing is saved, so plain printing doesn't reach saveData().
    if (!changes.empty()) {
        for (const Change& change : changes)
            apply(profile, change);
        if (!profile.saveData()) {
            std::fprintf(stderr, "zestrel profile: the changes could not be saved to %s\n", store->getFilePath().c_str());
            return 1;
        }
    }
    // Prints the profile in memory with the changes applied; a failed save returns earlier and
    // prints no JSON.
    std::fputs(profileJson(profile).c_str(), stdout);
    return 0;
}
