/*
 * Keeps what a run depends on, and how it ended, as JSON text that can be read back exactly.
 * captureFolder takes the data folder's files into the record and restoreFolder puts them back,
 * with "no such file" kept as a state of its own. toJson writes the record and fromJson reads it,
 * refusing anything out of shape or order with a message that says where. Both directions share
 * the name tables below, so a word written is a word that can be read.
 */
#include "PlayRecord.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/storage/StoreCodec.h"
#include "engine/storage/UserDefault.h"

namespace {

// fromJson tests this word before the version, so that any other JSON file is reported as no
// record rather than as an unknown version.
constexpr const char* kFormat = "zestrel-replay";

using ze::InputEvent;
using ze::KeyCode;
using ze::TextEditKey;
using ze::TouchPhase;

// A row of a table used both ways: nameOf looks up the word, valueOf the value. The words must be
// literals or live as long, since inputJson points to them without copying.
template <typename Value>
struct Name {
    Value value;
    const char* name;
};

// These words are the file format: renaming one makes existing records unreadable. A new enum
// value needs a row here, or it would be written under the first row's name.
constexpr Name<TouchPhase> kPhases[] = {
    {TouchPhase::Began, "began"}, {TouchPhase::Moved, "moved"}, {TouchPhase::Ended, "ended"},
    {TouchPhase::Cancelled, "cancelled"}};
// Unknown stands first on purpose of nameOf's fallback: a key code without a row is written as
// "unknown" and not as some real key.
constexpr Name<KeyCode> kKeys[] = {
    {KeyCode::Unknown, "unknown"}, {KeyCode::Back, "back"}, {KeyCode::Menu, "menu"},   {KeyCode::Enter, "enter"},
    {KeyCode::Space, "space"},     {KeyCode::Left, "left"}, {KeyCode::Right, "right"}, {KeyCode::Up, "up"},
    {KeyCode::Down, "down"}};
constexpr Name<TextEditKey> kEditKeys[] = {{TextEditKey::Backspace, "backspace"}, {TextEditKey::Return, "return"}};
constexpr Name<RecordedInput::Slot> kSlots[] = {{RecordedInput::Slot::BeforeFrame, "before"},
                                                {RecordedInput::Slot::Tick, "tick"}};

// Falls back to the first row for a value that is not in the table, so the result is never null.
template <typename Value, size_t N>
const char* nameOf(const Name<Value> (&names)[N], Value value)
{
    for (const auto& entry : names)
        if (entry.value == value)
            return entry.name;
    return names[0].name;
}

// The match is exact, including case. out is changed only when a word is found.
template <typename Value, size_t N>
bool valueOf(const Name<Value> (&names)[N], const rapidjson::Value& json, Value& out)
{
    if (!json.IsString())
        return false;
    for (const auto& entry : names) {
        if (json.GetString() == std::string(entry.name)) {
            out = entry.value;
            return true;
        }
    }
    return false;
}

// The writer adds no line breaks and escapes those inside strings, so a value takes one line
// however much text it holds. The layout of toJson rests on that.
std::string compact(const rapidjson::Value& value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// Without a value the result is JSON null, the state of a default Value; an empty string stays ""
// and so remains distinct. The bytes are copied into the allocator, so the result does not depend
// on the string passed in.
rapidjson::Value text(const std::optional<std::string>& value, rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value out;
    if (value)
        out.SetString(value->data(), static_cast<rapidjson::SizeType>(value->size()), allocator);
    return out;
}

// An input becomes a flat array of frame, slot, kind and then the kind's own fields, such as
// [12,"before","touch","began",100,270.0,480.0]. parseInput reads the elements by position, so the
// order here must match its indexes.
rapidjson::Value inputJson(const RecordedInput& input, rapidjson::Document::AllocatorType& allocator)
{
    rapidjson::Value out(rapidjson::kArrayType);
    const auto word = [](const char* name) { return rapidjson::Value(rapidjson::StringRef(name)); };
    out.PushBack(input.frame, allocator).PushBack(word(nameOf(kSlots, input.slot)), allocator);
    const InputEvent& event = input.event;
    switch (event.kind) {
    case InputEvent::Kind::Touch:
        out.PushBack(word("touch"), allocator).PushBack(word(nameOf(kPhases, event.phase)), allocator);
        // Widening a float to double loses nothing, so the point read back narrows to the same
        // float.
        out.PushBack(event.touchId, allocator).PushBack(double(event.point.x), allocator);
        out.PushBack(double(event.point.y), allocator);
        break;
    case InputEvent::Kind::Key:
        out.PushBack(word("key"), allocator).PushBack(word(nameOf(kKeys, event.key)), allocator);
        out.PushBack(word(event.pressed ? "down" : "up"), allocator);
        break;
    case InputEvent::Kind::Text:
        out.PushBack(word("text"), allocator).PushBack(text(event.text, allocator), allocator);
        break;
    case InputEvent::Kind::EditKey:
        out.PushBack(word("edit"), allocator).PushBack(word(nameOf(kEditKeys, event.editKey)), allocator);
        break;
    }
    return out;
}

// A float that a float holds exactly as written (a touch point of a recorded run always is).
bool pointValue(const rapidjson::Value& value, float& out)
{
    if (!value.IsNumber())
        return false;
    const double number = value.GetDouble();
    // Finiteness is tested after narrowing, so a number too large for a float is refused as well.
    out = static_cast<float>(number);
    return std::isfinite(out);
}

// why is set to the expected shape before each group of checks, so a plain return false already
// carries the right message. It holds text after a success too and means nothing then. out may be
// partly filled on failure.
bool parseInput(const rapidjson::Value& value, RecordedInput& out, std::string& why)
{
    why = "expected [frame, \"before\"|\"tick\", \"touch\"|\"key\"|\"text\"|\"edit\", ...]";
    // The size test must come before the indexing, because reading past the end of a rapidjson
    // array is not allowed.
    if (!value.IsArray() || value.Size() < 3 || !value[0].IsInt() || value[0].GetInt() < 0 ||
        !valueOf(kSlots, value[1], out.slot) || !value[2].IsString())
        return false;
    out.frame = value[0].GetInt();
    const std::string kind = value[2].GetString();
    InputEvent& event = out.event;
    if (kind == "touch") {
        event.kind = InputEvent::Kind::Touch;
        why = "a touch is [frame, slot, \"touch\", phase, id, x, y]";
        if (value.Size() != 7 || !valueOf(kPhases, value[3], event.phase) || !value[4].IsInt())
            return false;
        event.touchId = value[4].GetInt();
        return pointValue(value[5], event.point.x) && pointValue(value[6], event.point.y);
    }
    if (kind == "key") {
        event.kind = InputEvent::Kind::Key;
        why = "a key is [frame, slot, \"key\", name, \"down\"|\"up\"]";
        if (value.Size() != 5 || !valueOf(kKeys, value[3], event.key) || !value[4].IsString())
            return false;
        const std::string state = value[4].GetString();
        event.pressed = state == "down";
        // "down" passes with pressed true and "up" with pressed false; any other word fails.
        return event.pressed || state == "up";
    }
    if (kind == "text") {
        event.kind = InputEvent::Kind::Text;
        why = "a text is [frame, slot, \"text\", \"UTF-8 text\"]";
        if (value.Size() != 4 || !value[3].IsString())
            return false;
        // Uses the stored length, so a NUL character inside the text does not cut it short.
        event.text.assign(value[3].GetString(), value[3].GetStringLength());
        return true;
    }
    if (kind == "edit") {
        event.kind = InputEvent::Kind::EditKey;
        why = "an editing key is [frame, slot, \"edit\", \"backspace\"|\"return\"]";
        return value.Size() == 4 && valueOf(kEditKeys, value[3], event.editKey);
    }
    // An unknown kind comes here with the general message from the top still in why.
    return false;
}

// A file's text as the record keeps it: a string, or null for no file.
bool optionalText(const rapidjson::Value& object, const char* key, std::optional<std::string>& out)
{
    // A missing key is an error while null is an answer: null makes restoreFile delete the file,
    // which must not happen just because a field was left out.
    auto it = object.FindMember(key);
    if (it == object.MemberEnd())
        return false;
    if (it->value.IsNull()) {
        out.reset();
        return true;
    }
    if (!it->value.IsString())
        return false;
    out.emplace(it->value.GetString(), it->value.GetStringLength());
    return true;
}

constexpr const char* kBackupSuffix = ".bak";
// The level table the game reads from the data folder before its own.
constexpr const char* kLevelsFile = "levels.json";
// 16 << 20 is 16777216 bytes. A file of exactly that size is read; a larger one counts as none.
constexpr uintmax_t kMaxFolderFileBytes = 16u << 20;

std::string inFolder(const std::string& dataDir, const std::string& name)
{
    return (std::filesystem::path(dataDir) / name).string();
}

// A regular file's bytes; none for anything else (a FIFO would block, a device never end).
std::optional<std::string> readRegular(const std::string& path)
{
    std::error_code ec;
    // The error_code forms keep a missing or unreadable file from throwing. A failing file_size
    // returns the largest uintmax_t, which is over the limit as well.
    if (!std::filesystem::is_regular_file(path, ec) || std::filesystem::file_size(path, ec) > kMaxFolderFileBytes || ec)
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The test is on in, not on bytes: copying an empty file sets the fail bit of bytes only. An
    // empty file thus gives an empty string, while one that did not open gives none.
    return in ? std::optional<std::string>(bytes.str()) : std::nullopt;
}

// Makes the file equal to what was captured, which for no bytes means removing it. Removing a file
// that is not there counts as success. error is set only on failure.
bool restoreFile(const std::string& path, const std::optional<std::string>& bytes, std::string& error)
{
    std::error_code ec;
    if (!bytes) {
        std::filesystem::remove(path, ec);
        if (ec)
            error = "cannot remove " + path + ": " + ec.message();
        return !ec;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
    // Closed before the test, since buffered bytes may be written only now and a full disk would
    // show up here.
    out.close();
    if (!out)
        error = "cannot write " + path;
    return static_cast<bool>(out);
}

}  // namespace

// Takes the files as they are at the moment of the call, so it has to run before the run changes
// its profile. A file that is not there becomes an empty optional, not an error.
void PlayRecord::captureFolder(const std::string& dataDir)
{
    const std::string store = inFolder(dataDir, ze::UserDefault::kFileName);
    profile = readRegular(store);
    profileBackup = readRegular(store + kBackupSuffix);
    levels = readRegular(inFolder(dataDir, kLevelsFile));
}

// Stops at the first file that fails, leaving those before it already replaced. The folder must
// exist, as opening a file for writing does not create it.
bool PlayRecord::restoreFolder(const std::string& dataDir, std::string& error) const
{
    const std::string store = inFolder(dataDir, ze::UserDefault::kFileName);
    return restoreFile(store, profile, error) && restoreFile(store + kBackupSuffix, profileBackup, error) &&
           restoreFile(inFolder(dataDir, kLevelsFile), levels, error);
}

// None means there was no readable profile, which is different from a checksum that happens to be
// 0.
std::optional<unsigned> PlayRecord::profileCrc(const std::string& dataDir)
{
    const std::optional<std::string> bytes = readRegular(inFolder(dataDir, ze::UserDefault::kFileName));
    return bytes ? std::optional<unsigned>(ze::StoreCodec::crc32(*bytes)) : std::nullopt;
}

std::string PlayRecord::toJson() const
{
    // Lends only its allocator to the values below and never becomes the record itself; the text
    // is put together by hand in out.
    rapidjson::Document doc;
    auto& allocator = doc.GetAllocator();
    rapidjson::Value launchJson(rapidjson::kArrayType);
    for (const std::string& arg : launch)
        launchJson.PushBack(text(arg, allocator), allocator);
    rapidjson::Value end(rapidjson::kObjectType);
    end.AddMember("score", endScore, allocator);
    char crc[16];
    // Always eight digits, so 0x1a2b is written as "00001a2b". The 0 for a missing checksum only
    // fills the buffer; the next statement then writes null.
    std::snprintf(crc, sizeof crc, "%08x", endProfileCrc.value_or(0));
    end.AddMember("profileCrc32", text(endProfileCrc ? std::optional<std::string>(crc) : std::nullopt, allocator),
                  allocator);

    // One field a line and one input a line, so that a record reads (and diffs) as a log would.
    std::string out = "{\n";
    // Each field ends in a comma except the last, "end", which passes its own ending because JSON
    // allows no trailing comma.
    const auto field = [&out](const char* key, const rapidjson::Value& value, const char* after = ",\n") {
        out += std::string("  \"") + key + "\": " + compact(value) + after;
    };
    field("format", rapidjson::Value(rapidjson::StringRef(kFormat)));
    field("version", rapidjson::Value(kVersion));
    field("seed", rapidjson::Value(static_cast<int64_t>(seed)));
    field("clock", rapidjson::Value(clock));
    field("launch", launchJson);
    field("profile", text(profile, allocator));
    field("profileBackup", text(profileBackup, allocator));
    field("levels", text(levels, allocator));
    field("frames", rapidjson::Value(frames));
    out += "  \"inputs\": [";
    // The separator goes in front of each input, so none is left over after the last. With no
    // inputs the brackets close on the same line.
    for (size_t i = 0; i < inputs.size(); ++i)
        out += std::string(i ? ",\n    " : "\n    ") + compact(inputJson(inputs[i], allocator));
    out += inputs.empty() ? "],\n" : "\n  ],\n";
    field("end", end, "\n");
    return out + "}\n";
}

// Fills out as it goes, so after a false return it may hold a mixture and must not be used.
// Top-level fields are checked for presence and type before the lists are walked.
bool PlayRecord::fromJson(const std::string& text, PlayRecord& out, std::string& error)
{
    rapidjson::Document doc;
    // The iterative flag keeps deeply nested text from using up the call stack. Full precision is
    // needed for the clock and the touch points to come back as the very doubles that were
    // written.
    doc.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        // An error at or past the last byte means the parser ran out of text: in 500 bytes, an
        // error at 500 is a cut-off record and one at 120 a damaged one.
        const bool early = doc.GetErrorOffset() >= text.size();
        error = std::string(early ? "the text ends before the record does (a truncated record)"
                                  : "not JSON (a damaged record)") +
                " at byte " + std::to_string(doc.GetErrorOffset()) + ": " + rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    const auto fail = [&error](const std::string& why) {
        error = why;
        return false;
    };
    if (!doc.IsObject())
        return fail("the record is not a JSON object");
    // Gives null for a key that is absent, so every check below tests the pointer before the type.
    const auto member = [&doc](const char* key) -> const rapidjson::Value* {
        auto it = doc.FindMember(key);
        return it == doc.MemberEnd() ? nullptr : &it->value;
    };
    const rapidjson::Value* format = member("format");
    if (!format || !format->IsString() || format->GetString() != std::string(kFormat))
        return fail(std::string("\"format\" is not \"") + kFormat + "\": not a record of a run");
    const rapidjson::Value* version = member("version");
    if (!version || !version->IsInt())
        return fail("\"version\" is missing");
    if (version->GetInt() != kVersion)
        return fail("version " + std::to_string(version->GetInt()) + " is not known here (this build reads version " +
                    std::to_string(kVersion) + ")");
    const rapidjson::Value* seed = member("seed");
    const rapidjson::Value* clock = member("clock");
    const rapidjson::Value* launch = member("launch");
    const rapidjson::Value* frames = member("frames");
    const rapidjson::Value* inputs = member("inputs");
    const rapidjson::Value* end = member("end");
    if (!seed || !seed->IsInt64())
        return fail("\"seed\" is missing or not a whole number");
    if (!clock || !clock->IsNumber() || !std::isfinite(clock->GetDouble()))
        return fail("\"clock\" is missing or not a number");
    if (!launch || !launch->IsArray())
        return fail("\"launch\" is missing or not a list of options");
    if (!frames || !frames->IsInt() || frames->GetInt() < 0)
        return fail("\"frames\" is missing or not a count");
    if (!inputs || !inputs->IsArray())
        return fail("\"inputs\" is missing or not a list");
    if (!end || !end->IsObject() || !end->HasMember("score") || !(*end)["score"].IsInt())
        return fail("\"end\" is missing or has no whole \"score\" (a record written by a run that did not end)");
    if (!optionalText(doc, "profile", out.profile) || !optionalText(doc, "profileBackup", out.profileBackup) ||
        !optionalText(doc, "levels", out.levels))
        return fail("\"profile\", \"profileBackup\" and \"levels\" must each be a file's text or null");

    out.seed = static_cast<long>(seed->GetInt64());
    out.clock = clock->GetDouble();
    out.launch.clear();
    for (const auto& arg : launch->GetArray()) {
        if (!arg.IsString())
            return fail("\"launch\" holds something other than option text");
        out.launch.emplace_back(arg.GetString(), arg.GetStringLength());
    }
    out.frames = frames->GetInt();
    out.inputs.clear();
    out.inputs.reserve(inputs->Size());
    for (rapidjson::SizeType i = 0; i < inputs->Size(); ++i) {
        RecordedInput input;
        std::string why;
        const std::string where = "inputs[" + std::to_string(i) + "] ";
        // The message quotes at most 120 characters of the bad input, since a text input can be of
        // any length.
        if (!parseInput((*inputs)[i], input, why))
            return fail(where + compact((*inputs)[i]).substr(0, 120) + ": " + why);
        // Frames count from 0, so a run of 600 frames has inputs up to frame 599 and one at 600 is
        // refused.
        if (input.frame >= out.frames)
            return fail(where + "comes at frame " + std::to_string(input.frame) + ", after the run's " +
                        std::to_string(out.frames) + " frames");
        // Inputs must be sorted by frame and, within a frame, by slot: frame 7 after frame 9
        // fails. Equal pairs are allowed and keep the order in which they are written.
        if (!out.inputs.empty() && (input.frame < out.inputs.back().frame ||
                                    (input.frame == out.inputs.back().frame && input.slot < out.inputs.back().slot)))
            return fail(where + "comes before the input ahead of it");
        out.inputs.push_back(std::move(input));
    }
    out.endScore = (*end)["score"].GetInt();
    out.endProfileCrc.reset();
    // Unlike the profile fields, the checksum may be missing altogether; that and null both leave
    // it unset.
    if (auto crc = end->FindMember("profileCrc32"); crc != end->MemberEnd() && !crc->value.IsNull()) {
        char* stop = nullptr;
        const char* digits = crc->value.IsString() ? crc->value.GetString() : "";
        const unsigned long value = std::strtoul(digits, &stop, 16);
        // A value that is not a string was turned into "" above and fails on the first test. The
        // upper limit matters where unsigned long has 64 bits. "00001a2b" passes as 6699.
        if (!*digits || *stop || value > 0xffffffffUL)
            return fail("\"end\".\"profileCrc32\" is not 8 hex digits or null");
        out.endProfileCrc = static_cast<unsigned>(value);
    }
    return true;
}
