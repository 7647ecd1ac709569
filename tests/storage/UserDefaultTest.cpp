/*
 * Checks the saved-values store from its text codec up to whole flushes, on real temporary folders
 * and on an in-memory disk that fails on demand. The codec tests encode values or build the text
 * by hand, sometimes damage it, and decode it again. The store tests put a newest file and a
 * backup in place, open a UserDefault on them and compare its load state and values, then flush
 * and open another UserDefault, so that what is compared comes from the disk and not from memory.
 * storeText supplies known good contents, while storeFileOf gives a bad body a matching header so
 * that the body itself is what gets refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <vector>

#include "FakeStoreFileSystem.h"
#include "engine/storage/StoreCodec.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using ze::UserDefault;
using LoadState = ze::UserDefault::LoadState;

namespace {

// Owns one real directory for the length of a scope. Declare it before the stores that use it, so
// that it is destroyed after them.
class TempFolder {
public:
    TempFolder()
    {
        // mkdtemp overwrites the six X characters in place with a unique suffix, so the pattern
        // has to be a writable array and not a pointer to a literal.
        char pattern[] = "/tmp/ze-store-XXXXXX";
        m_path = mkdtemp(pattern);
    }
    // remove_all deletes symbolic links without following them, so the link to /dev/zero made
    // further down goes and its target stays.
    ~TempFolder() { fs::remove_all(m_path); }
    // Without a name this is the folder itself with a trailing slash, which is the form the stores
    // are opened with.
    std::string path(const std::string& name = "") const { return m_path + "/" + name; }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // a store opens it. Binary mode keeps them as given.
    void write(const std::string& name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }
    // A missing file reads as an empty string, the same as an empty file, so compare the result
    // with text that is not empty.
    std::string read(const std::string& name) const
    {
        std::ifstream in(path(name), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

private:
    std::string m_path;
};

std::string storeText(int gold)
{
    ze::StoreValues values;
    // The argument is an int, so the codec has to give the key back as an int: the tests read it
    // with std::get<int>, which throws on any other type.
    values["sGoldCount"] = gold;
    // The explicit std::string matters: the value type also has a bool alternative, and under
    // older variant conversion rules a bare literal could pick that one.
    values["strUserName"] = std::string("ana");
    return ze::StoreCodec::encode(values);
}

// A store file around any body, with a header and checksum that match it.
std::string storeFileOf(const std::string& body)
{
    // The magic word is cut from a freshly encoded store, everything before the first space, so it
    // is not repeated here and follows the codec if it changes.
    const std::string good = storeText(0);
    const std::string magic = good.substr(0, good.find(' '));
    char header[96];
    // The header carries the body's length in bytes and its CRC as eight hex digits. For the body
    // [1] the length field is 3.
    std::snprintf(header, sizeof header, "%s 1 %zu %08x\n", magic.c_str(), body.size(), static_cast<unsigned>(ze::StoreCodec::crc32(body)));
    return header + body;
}

}  // namespace

TEST(StoreCodec, RejectsEveryTruncationAndAnyChangedByte)
{
    std::string text = storeText(1234);
    ze::StoreValues values;
    std::string reason;
    ASSERT_TRUE(ze::StoreCodec::decode(text, values, reason)) << reason;
    EXPECT_EQ(std::get<int>(values["sGoldCount"]), 1234);
    // Runs from the empty text up to the text that lacks just its last byte, so a cut inside the
    // header is covered as well as one in the body.
    for (size_t length = 0; length < text.size(); ++length)
        EXPECT_FALSE(ze::StoreCodec::decode(text.substr(0, length), values, reason)) << "prefix of " << length << " bytes";
    std::string flipped = text;
    // One bit changes and the length stays the same, so comparing sizes cannot catch it.
    flipped[flipped.size() - 4] ^= 0x01;
    EXPECT_FALSE(ze::StoreCodec::decode(flipped, values, reason));
    EXPECT_FALSE(ze::StoreCodec::decode(text + "trailing", values, reason));
}

TEST(StoreCodec, ChecksumIsTheStandardCrc32)
{
    // Files already on players' devices carry this checksum; it must never change.
    const std::pair<const char*, uint32_t> cases[] = {
        {"", 0x00000000u}, {"123456789", 0xCBF43926u}, {"The quick brown fox jumps over the lazy dog", 0x414FA339u}};
    // 123456789 is the customary check input for CRC variants; a different polynomial, bit order
    // or final inversion would give another value.
    for (const auto& [text, crc] : cases)
        EXPECT_EQ(ze::StoreCodec::crc32(text), crc) << text;
}

TEST(StoreCodec, EveryDoubleReadsBackExactly)
{
    // Written as the shortest text that names the double; a reader that rounds on its own (the
    // fast path of a JSON parser) would move a value by an ulp on every save and load.
    std::vector<double> doubles = {100.02222222222223, 0.1 + 0.2, 1e-300, 5e-324, 2.2250738585072014e-308,
                                   1.7976931348623157e308, -123456.78901234567, 3000.0000000000005, 9007199254740993.0};
    // The fixed seed yields the same bit patterns on every run, so a failure can be repeated. The
    // values listed above include the smallest subnormal, the smallest normal and the largest
    // double.
    std::mt19937_64 bits(20);
    while (doubles.size() < 2000) {
        const uint64_t pattern = bits();
        double d;
        // Random bits, not random numbers in a range, spread the samples over all exponents, tiny
        // and huge alike. With nine values listed by hand, 1991 come from here.
        std::memcpy(&d, &pattern, sizeof d);
        // JSON has no text for infinity or NaN, so those patterns are dropped and the loop draws
        // again.
        if (std::isfinite(d))
            doubles.push_back(d);
    }
    ze::StoreValues values;
    for (size_t i = 0; i < doubles.size(); ++i)
        values["d" + std::to_string(i)] = doubles[i];
    ze::StoreValues read;
    std::string reason;
    ASSERT_TRUE(ze::StoreCodec::decode(ze::StoreCodec::encode(values), read, reason)) << reason;
    size_t moved = 0;
    std::ostringstream first;
    // Seventeen significant digits tell any two doubles apart, so the two numbers in the message
    // differ visibly even when they are one ulp apart.
    first.precision(17);
    for (size_t i = 0; i < doubles.size(); ++i) {
        const double* back = std::get_if<double>(&read["d" + std::to_string(i)]);
        // A null back means the value returned as another type, which counts as moved too. The
        // increment runs only on a mismatch, so all of them are counted but just the first is
        // described.
        if ((!back || *back != doubles[i]) && moved++ == 0)
            first << doubles[i] << " read back as " << (back ? *back : NAN);
    }
    EXPECT_EQ(moved, 0u) << "the first: " << first.str();
}

TEST(StoreCodec, ReadsScalarsAndRefusesEverythingElse)
{
    ze::StoreValues values;
    std::string reason;
    // A zero with a large exponent is read wrongly by the JSON reader's exact mode; -0 is an integer.
    ASSERT_TRUE(ze::StoreCodec::decode(storeFileOf(R"({"a":-0e50,"b":0e300,"c":5,"d":-0,"e":3000000000,"f":1.5e+2,)"
                                                   R"("g":"x","h":false,"c":6})"),
                                       values, reason))
        << reason;
    // std::get throws when the type differs, so these lines check the chosen type as well as the
    // value. 3000000000 is above the int maximum 2147483647 and becomes a double; 1.5e+2 is whole
    // but written with a fraction and exponent, so it is a double too. Since -0.0 equals 0.0, the
    // sign of a is not checked.
    EXPECT_EQ(std::get<double>(values["a"]), 0.0);
    EXPECT_EQ(std::get<double>(values["b"]), 0.0);
    EXPECT_EQ(std::get<int>(values["c"]), 6);  // the last of a repeated key
    EXPECT_EQ(std::get<int>(values["d"]), 0);
    EXPECT_EQ(std::get<double>(values["e"]), 3e9);
    EXPECT_EQ(std::get<double>(values["f"]), 150.0);
    EXPECT_EQ(std::get<std::string>(values["g"]), "x");
    EXPECT_FALSE(std::get<bool>(values["h"]));

    const std::pair<const char*, const char*> refused[] = {
        {R"([1])", "the root is not an object"},
        {R"("text")", "the root is not an object"},
        {R"({"n":null})", "the value of \"n\" has no store type"},
        {R"({"l":[1]})", "the value of \"l\" has no store type"},
        {R"({"o":{}})", "the value of \"o\" has no store type"},
        {R"({"big":1e400})", "Number too big to be stored in double."},
        {R"({"a":1} {})", "The document root must not be followed by other values."},
    };
    for (const auto& [body, problem] : refused) {
        // storeFileOf gives each body a correct length and checksum, so the refusal has to come
        // from reading the body and not from the header.
        EXPECT_FALSE(ze::StoreCodec::decode(storeFileOf(body), values, reason)) << body;
        // The whole reason is compared. The last two are RapidJSON's own messages, so a library
        // that words them differently fails here.
        EXPECT_EQ(reason, problem) << body;
    }
}

TEST(UserDefault, TypedValuesSurviveAFlushAndReload)
{
    TempFolder folder;
    {
        // This store lives in an inner block and is gone before the next one opens, so the second
        // has only the files to go by.
        UserDefault store(folder.path());
        EXPECT_EQ(store.getLoadState(), LoadState::Fresh);
        EXPECT_EQ(store.getIntegerForKey("missing", 7), 7);
        EXPECT_EQ(store.getStringForKey("missing", "dflt"), "dflt");
        store.setBoolForKey("b", true);
        // The smallest int is written as a subtraction because 2147483648 does not fit an int
        // before the minus sign is applied.
        store.setIntegerForKey("i", -2147483647 - 1);
        store.setFloatForKey("f", 0.1f);
        store.setDoubleForKey("d", 1e-300);
        // The quote has to be escaped in JSON, and the two bytes after it are the UTF-8 form of
        // one accented letter.
        store.setStringForKey("s", "quote \" and \xC3\xA9");
        store.setDoubleForKey("nan", std::nan(""));  // refused: JSON cannot hold it
        ASSERT_TRUE(store.flush());
    }
    UserDefault store(folder.path());
    EXPECT_EQ(store.getLoadState(), LoadState::Loaded);
    EXPECT_TRUE(store.getBoolForKey("b"));
    EXPECT_EQ(store.getIntegerForKey("i"), -2147483647 - 1);
    EXPECT_EQ(store.getFloatForKey("f"), 0.1f);
    EXPECT_EQ(store.getDoubleForKey("d"), 1e-300);
    EXPECT_EQ(store.getStringForKey("s"), "quote \" and \xC3\xA9");
    EXPECT_FALSE(store.hasKey("nan"));
    // Numbers read across numeric types; a string is never a number.
    EXPECT_EQ(store.getIntegerForKey("b"), 1);
    EXPECT_EQ(store.getIntegerForKey("s", 9), 9);
    EXPECT_EQ(store.getStringForKey("i", "x"), "x");
}

TEST(UserDefault, LoadsTheNewestIntactCopy)
{
    struct Case {
        const char* name;
        std::string newest;  // "" = no file
        std::string backup;
        LoadState state;
        int gold;  // -1: defaults
    };
    const std::string good5 = storeText(5), good9 = storeText(9);
    const size_t deep = 200000;  // enough to run a recursive parser's stack out
    // The two nested bodies get a valid header and checksum, so the decoder must cope with the
    // depth itself. The truncated newest file loses only its last three bytes, and the store must
    // then answer 5 from the backup, not 9.
    const Case cases[] = {
        {"deeply nested newest", storeFileOf("{\"sGoldCount\": " + std::string(deep, '[') + std::string(deep, ']') + "}\n"), good5,
         LoadState::Recovered, 5},
        {"deeply nested root", storeFileOf(std::string(deep, '[') + std::string(deep, ']') + "\n"), good5, LoadState::Recovered, 5},
        {"intact newest", good9, good5, LoadState::Loaded, 9},
        {"truncated newest", good9.substr(0, good9.size() - 3), good5, LoadState::Recovered, 5},
        {"garbage newest", std::string("\x7f\x01garbage\n\n{{{", 13), good5, LoadState::Recovered, 5},
        {"empty newest", std::string(), good5, LoadState::Recovered, 5},
        {"newest missing", "", good5, LoadState::Recovered, 5},
        {"garbage, no backup", "garbage", "", LoadState::Unreadable, -1},
        {"both truncated", good9.substr(0, 20), good5.substr(0, 30), LoadState::Unreadable, -1},
        {"nothing saved yet", "", "", LoadState::Fresh, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        // An empty string in the table normally means no file, so the case of a file with no bytes
        // is told apart by its name. Renaming that case would turn it into a second "newest
        // missing".
        bool writeEmpty = std::string(c.name) == "empty newest";
        if (!c.newest.empty() || writeEmpty)
            folder.write(UserDefault::kFileName, c.newest);
        if (!c.backup.empty())
            folder.write(std::string(UserDefault::kFileName) + ".bak", c.backup);
        UserDefault store(folder.path());
        EXPECT_EQ(store.getLoadState(), c.state);
        EXPECT_EQ(store.getIntegerForKey("sGoldCount", -1), c.gold);
        // A problem must be reported exactly when some file was refused or missing: Recovered and
        // Unreadable carry a text, Loaded and Fresh carry none.
        EXPECT_EQ(store.getLoadProblem().empty(), c.state == LoadState::Loaded || c.state == LoadState::Fresh);
    }
}

TEST(UserDefault, ADamagedNewestFileNeverReplacesTheGoodBackup)
{
    TempFolder folder;
    const std::string backup = storeText(5);
    folder.write(UserDefault::kFileName, "scribbled");
    folder.write(std::string(UserDefault::kFileName) + ".bak", backup);
    UserDefault store(folder.path());
    ASSERT_EQ(store.getLoadState(), LoadState::Recovered);
    store.setIntegerForKey("sGoldCount", 6);
    ASSERT_TRUE(store.flush());
    // After the first flush the newest file holds 6, the backup is still the original 5 byte for
    // byte, and the scribbled file has moved to the .damaged name.
    EXPECT_EQ(folder.read(std::string(UserDefault::kFileName) + ".bak"), backup);
    EXPECT_EQ(folder.read(std::string(UserDefault::kFileName) + ".damaged"), "scribbled");
    // The next flush rotates the now intact newest file into the backup.
    store.setIntegerForKey("sGoldCount", 7);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(UserDefault(folder.path()).getIntegerForKey("sGoldCount"), 7);
    std::string reason;
    ze::StoreValues values;
    ASSERT_TRUE(ze::StoreCodec::decode(folder.read(std::string(UserDefault::kFileName) + ".bak"), values, reason));
    // After the second flush the newest file holds 7 and the backup holds 6, the value of the
    // flush before.
    EXPECT_EQ(std::get<int>(values["sGoldCount"]), 6);
}

// A flush cut off at each of its steps (the process dies there, then the power goes) leaves the
// store that was saved before it or the new one, never less; and the store keeps working after.
TEST(UserDefault, AFlushInterruptedAtAnyStepLosesNoSavedProgress)
{
    for (bool startRecovered : {false, true}) {
        // The loop has no upper bound because the number of operations in a flush is found by
        // running it; the check at the bottom ends it.
        for (int step = 0;; ++step) {
            SCOPED_TRACE(testing::Message() << (startRecovered ? "recovered store, " : "") << "dies at step " << step);
            auto disk = std::make_shared<FakeStoreFileSystem>();
            {
                // Two flushes leave 200 in the newest file and 100 in the backup, so the value
                // read later tells which copy was used.
                UserDefault store("/data", disk);
                store.setIntegerForKey("gold", 100);
                ASSERT_TRUE(store.flush());
                store.setIntegerForKey("gold", 200);
                ASSERT_TRUE(store.flush());
            }
            // Writing straight into the map skips the operation count and the unsynced set, so
            // this counts as damage already on the disk. The store must then fall back to 100.
            if (startRecovered)
                disk->files["/data/UserDefault.json"] = "half a fi";
            UserDefault store("/data", disk);
            ASSERT_EQ(store.getIntegerForKey("gold"), startRecovered ? 100 : 200);
            int saved = store.getIntegerForKey("gold");
            store.setIntegerForKey("gold", 300);
            // Arming sets the counter back to 0, so step counts from the first operation of the
            // flush that follows.
            disk->arm(step, -1);
            bool flushed = store.flush();
            // Read this before the power cut, which rearms the disk and so resets the counter to
            // 0.
            int used = disk->operations;
            // Halves whatever was written but not synced, and also ends the failures so that the
            // restarted store can write again.
            disk->powerCut();

            UserDefault restarted("/data", disk);
            int gold = restarted.getIntegerForKey("gold", -1);
            EXPECT_TRUE(gold == saved || gold == 300) << "gold " << gold;
            // A flush that returned true has promised the new value, so falling back to the old
            // one is not allowed here.
            if (flushed) {
                EXPECT_EQ(gold, 300);
            }
            restarted.setIntegerForKey("gold", 400);
            ASSERT_TRUE(restarted.flush());
            disk->powerCut();
            EXPECT_EQ(UserDefault("/data", disk).getIntegerForKey("gold"), 400);
            // A failing operation is still counted, so used is larger than step whenever the
            // failure was reached. If a flush takes five operations, steps 0 to 4 each break one,
            // and step 5 runs undisturbed, gives used = 5 and ends the loop.
            if (step >= used)
                break;
        }
    }
}

TEST(UserDefault, AFailedStepIsReportedAndTheNextFlushSucceeds)
{
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(testing::Message() << "step " << step << " fails");
        auto disk = std::make_shared<FakeStoreFileSystem>();
        UserDefault store("/data", disk);
        store.setIntegerForKey("gold", 1);
        ASSERT_TRUE(store.flush());
        store.setIntegerForKey("gold", 2);
        // Only this one operation fails and later ones work, so unlike a dead process the store
        // can tidy up and try again.
        disk->arm(-1, step);
        EXPECT_FALSE(store.flush());
        // The temporary file must be gone after a failure at steps 0 to 2; for steps 3 and 4 the
        // condition is false either way, so nothing is required.
        EXPECT_FALSE(disk->exists("/data/UserDefault.json.tmp") && step < 3) << "temporary file left behind";
        disk->arm(-1, -1);
        store.setIntegerForKey("gold", 3);
        ASSERT_TRUE(store.flush());
        disk->powerCut();
        UserDefault restarted("/data", disk);
        // Loaded, not Recovered: the newest file itself has to be intact after the power cut,
        // without help from the backup.
        EXPECT_EQ(restarted.getLoadState(), LoadState::Loaded);
        EXPECT_EQ(restarted.getIntegerForKey("gold"), 3);
    }
}

// Something other than a small regular file in a store file's place is a broken store: refused
// without waiting on it or reading it whole, logged, and passed over for the other copy.
TEST(UserDefault, ASpecialOrOversizedFileIsABrokenStore)
{
    struct Case {
        const char* kind;
        bool newestSpecial;  // the newest file is special and the backup holds gold 5; else the
                             // backup is special and the newest file is scribbled over
        const char* problem;
    };
    const Case cases[] = {
        {"fifo", true, "it is not a regular file"},     {"zeros", true, "it is not a regular file"},
        {"folder", true, "it is not a regular file"},   {"oversized", true, "it holds more than"},
        {"fifo", false, "it is not a regular file"},    {"zeros", false, "it is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.kind << (c.newestSpecial ? " newest" : " backup"));
        TempFolder folder;
        const std::string newestName = UserDefault::kFileName;
        const std::string backupName = newestName + ".bak";
        const std::string special = folder.path(c.newestSpecial ? newestName : backupName);
        // The other copy is an ordinary file: a good store with 5 when the newest is special, or
        // scribble when the backup is, which leaves nothing readable.
        folder.write(c.newestSpecial ? backupName : newestName, c.newestSpecial ? storeText(5) : "scribbled");
        const std::string kind = c.kind;
        // Opening a fifo for reading normally blocks until a writer appears, and /dev/zero has no
        // end, so a store that simply opened and read them would hang the test. The oversized file
        // is a good store padded with kMaxFileBytes spaces, which puts it over the limit by the
        // length of the store.
        if (kind == "fifo")
            ASSERT_EQ(::mkfifo(special.c_str(), 0600), 0);
        else if (kind == "zeros")
            fs::create_symlink("/dev/zero", special);
        else if (kind == "folder")
            fs::create_directory(special);
        else
            folder.write(newestName, storeText(9) + std::string(UserDefault::kMaxFileBytes, ' '));
        UserDefault store(folder.path());
        EXPECT_EQ(store.getLoadState(), c.newestSpecial ? LoadState::Recovered : LoadState::Unreadable);
        EXPECT_EQ(store.getIntegerForKey("sGoldCount", -1), c.newestSpecial ? 5 : -1);
        // With a special backup both copies are bad, and the text must still mention what is wrong
        // with the backup.
        EXPECT_NE(store.getLoadProblem().find(c.problem), std::string::npos) << store.getLoadProblem();
        // Saving sets a broken newest file aside and keeps working.
        store.setIntegerForKey("sGoldCount", 6);
        EXPECT_TRUE(store.flush());
        EXPECT_EQ(UserDefault(folder.path()).getIntegerForKey("sGoldCount"), 6);
    }
}
