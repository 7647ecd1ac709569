/*
 * Runs the game binary as a child process and judges it from outside, by its exit status, its log
 * and the files it leaves. A bot or scripted play is recorded, the record is replayed on a
 * separate data folder, and the final scene trees and saved profiles are compared. The other tests
 * alter a record or point at an unusable path. Every run goes through one helper that waits for
 * the process, so its files can be read as soon as the helper returns. For a replay, status 0
 * means a matching end, 1 a differing one and 2 a refusal.
 */
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/TreeLabels.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// The test's own folder in the temporary directory, gone when the test ends.
class Folder {
public:
    Folder()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // A parameterised test's name contains a slash, which would make a nested folder, so the
        // loop below turns it into an underscore. The process id keeps test processes that run at
        // the same time apart.
        std::string name = std::string("zestrel-replay-") + info->name() + "-" + std::to_string(::getpid());
        for (char& c : name)
            if (c == '/')
                c = '_';
        m_dir = fs::temp_directory_path() / name;
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Folder() { fs::remove_all(m_dir); }
    fs::path operator/(const std::string& name) const { return m_dir / name; }

private:
    fs::path m_dir;
};

struct Outcome {
    int status = -1;
    std::string log;
};

// The game binary with these options; its exit status and everything it logged.
Outcome zestrel(const Folder& folder, const std::string& options, const std::string& logName)
{
    const fs::path log = folder / logName;
    // The order of the redirections matters: stderr reaches the file only because stdout already
    // points there. A log of the same name is overwritten, so it holds just the latest run.
    const std::string command = std::string(ZESTREL_BINARY) + " " + options + " > " + log.string() + " 2>&1";
    const int raw = std::system(command.c_str());
    // system returns a wait status, not an exit code, so it has to be unpacked. A command that did
    // not exit normally counts as -1, which no test expects.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(log)};
}

// Strings that do not apply are empty, never null, because the test looks at their first
// character. script comes last with a default so that a bot play can leave it out.
struct Recorded {
    const char* name;
    const char* play;     // the options that choose the play
    int seconds;          // how long the bot plays
    const char* profile;  // "zestrel profile --set" arguments for the profile it starts from, or ""
    const char* script = "";  // timed input (--script) instead of the bot
};

// Moves the bot finds on level 5 with seed 7 (swaps, and taps that fire combo tiles), and the
// back key's pause and its end.
constexpr const char* kPlayScript = R"(at 4.48 drag 173.125 507.125 233.125 507.125 0.02
at 6.71 drag 238.375 507.125 298.375 507.125 0.02
at 8.66 drag 434.125 507.125 494.125 507.125 0.02
at 10.8 tap 303.625 180.875
at 12.5 tap 434.125 441.875
at 13 key back
at 13.5 key back
at 14.2 drag 303.625 376.625 303.625 436.625 0.02
at 15.6 drag 238.375 246.125 238.375 306.125 0.02
)";

// gtest finds this by argument-dependent lookup when it prints a parameter; without it the struct
// would be shown as raw bytes, pointers included.
void PrintTo(const Recorded& c, std::ostream* out)
{
    *out << c.play << " for " << c.seconds << " s";
}

class ReplayOfABotPlay : public ::testing::TestWithParam<Recorded> {};

// The bot (or a script) plays through the touch path while the run is recorded; the record,
// played again without either on an empty data folder, ends with the same board, score and saved
// profile.
TEST_P(ReplayOfABotPlay, EndsWithTheSameBoardScoreAndProfile)
{
    const Recorded& c = GetParam();
    Folder folder;
    const std::string recordData = (folder / "recorded").string();
    const std::string replayData = (folder / "replayed").string();
    // The starting profile goes into the recording's folder alone, so the replay can get it only
    // from the record.
    if (*c.profile) {
        const Outcome prepared = zestrel(folder, std::string("profile --data-dir ") + recordData + " " + c.profile, "profile.log");
        ASSERT_EQ(prepared.status, 0) << prepared.log;
    }
    std::string input = "--autoplay";
    if (*c.script) {
        writeFile(folder / "input.txt", c.script);
        input = "--script " + (folder / "input.txt").string();
    }
    const fs::path record = folder / "play.json";
    const Outcome recorded =
        zestrel(folder,
                "--headless --backend none --seed 7 " + input + " " + c.play + " --run-for " +
                    std::to_string(c.seconds) + " --data-dir " + recordData + " --record " + record.string() +
                    " --dump-tree " + (folder / "recorded.json").string(),
                "recorded.log");
    ASSERT_EQ(recorded.status, 0) << recorded.log;
    const std::string text = readFile(record);
    // The bot touches while a frame is simulated, a script before.
    const std::string began = std::string(*c.script ? "\"before\"" : "\"tick\"") + ",\"touch\",\"began\"";
    // Without this, a play in which nothing was touched could replay perfectly and prove nothing.
    ASSERT_NE(text.find(began), std::string::npos) << "nothing was touched";
    // A script's touches are recorded even when they miss the tiles they were meant for; a score
    // of 0 gives that away.
    if (*c.script) {
        ASSERT_FALSE(std::regex_search(text, std::regex("\"score\": ?0[,}]"))) << "the script's moves made no points";
    }

    // No seed, level, duration or input is given here: all of them have to come out of the record.
    const Outcome replayed = zestrel(folder,
                                 "--headless --replay " + record.string() + " --data-dir " + replayData +
                                     " --dump-tree " + (folder / "replayed.json").string(),
                                 "replayed.log");
    // Shows the last 3000 characters: a log of 5000 starts at 2000, a shorter one at 0. The size
    // is tested first because the subtraction is unsigned and would wrap.
    EXPECT_EQ(replayed.status, 0) << replayed.log.substr(replayed.log.size() > 3000 ? replayed.log.size() - 3000 : 0);
    EXPECT_NE(replayed.log.find("replay: the play ended as recorded"), std::string::npos);
    EXPECT_EQ(replayed.log.find("autoplay:"), std::string::npos) << "the replay plays without the bot";

    const std::string recordedTree = readFile(folder / "recorded.json");
    const std::string replayedTree = readFile(folder / "replayed.json");
    // Two empty dumps would compare equal, so one must be known to hold something.
    ASSERT_FALSE(recordedTree.empty());
    // The score label is compared on its own to give a readable message. The whole trees go
    // through EXPECT_TRUE because EXPECT_EQ would print their contents on a mismatch.
    EXPECT_EQ(labelIn(replayedTree, "scorelabel"), labelIn(recordedTree, "scorelabel"));
    EXPECT_TRUE(replayedTree == recordedTree) << "the scene trees at the end differ";
    const std::string recordedProfile = readFile(recordData + "/UserDefault.json");
    ASSERT_FALSE(recordedProfile.empty());
    EXPECT_TRUE(readFile(replayData + "/UserDefault.json") == recordedProfile) << "the saved profiles differ";
}

// gtest allows only letters, digits and underscores in these names, and each must be unique. The
// name also becomes part of the test's folder name.
INSTANTIATE_TEST_SUITE_P(
    Plays, ReplayOfABotPlay,
    ::testing::Values(Recorded{"first_level_with_its_lessons", "--play level=1", 30, ""},
                      Recorded{"level_5_to_the_map", "--play level=5", 80, ""},
                      Recorded{"level_27_from_a_saved_profile", "--play level=27", 40,
                               "--set sGoldCount=900 --set ALLPROPS01=3 --set ALLPROPS03=2 --set sHistoryLevel=30"},
                      Recorded{"challenge_1", "--play challenge=1", 45, "--set sGoldCount=500"},
                      Recorded{"challenge_3_to_its_end", "--play challenge=3", 75, "--set sGoldCount=500 --set ALLPROPS05=2"},
                      Recorded{"the_title_and_map", "--open map", 30, "--set bIsFirstPlayer=false"},
                      Recorded{"a_scripted_play", "--play level=5", 20, "", kPlayScript}),
    [](const ::testing::TestParamInfo<Recorded>& info) { return std::string(info.param.name); });

// A record played again checks its end: one changed recorded outcome is reported, and the run
// fails, rather than passing as a faithful replay.
TEST(Replay, AnEndOtherThanRecordedFails)
{
    Folder folder;
    const fs::path record = folder / "play.json";
    ASSERT_EQ(zestrel(folder,
                      "--headless --backend none --autoplay --seed 5 --play level=2 --run-for 12 --data-dir " +
                          (folder / "recorded").string() + " --record " + record.string(),
                      "recorded.log")
                  .status,
              0);
    std::string text = readFile(record);
    const std::regex score("\"score\": ?(-?[0-9]+)");
    std::smatch match;
    ASSERT_TRUE(std::regex_search(text, match, score)) << text;
    // Raises the recorded score by one, say from 120 to 121, and leaves the rest of the record as
    // it was, so it still loads and the difference shows only at the end of the play.
    text = std::regex_replace(text, score, "\"score\": " + std::to_string(std::stoi(match[1].str()) + 1));
    writeFile(record, text);
    const Outcome replayed =
        zestrel(folder, "--headless --replay " + record.string() + " --data-dir " + (folder / "replayed").string(), "replayed.log");
    EXPECT_EQ(replayed.status, 1) << replayed.log;
    EXPECT_NE(replayed.log.find("replay: the play differs from the record: score"), std::string::npos) << replayed.log;
}

// Anything that is not a whole record is refused with a line that says what is wrong, and exit
// status 2, before the game starts.
TEST(Replay, RefusesWhatIsNoWholeRecord)
{
    Folder folder;
    // head, a list of inputs and end together make up a record, so a case built from them breaks
    // just the one thing it is named for.
    const std::string head = R"({"format": "zestrel-replay", "version": 1, "seed": 1, "clock": 0, "launch": [],
        "profile": null, "profileBackup": null, "levels": null, "frames": 10, )";
    const std::string end = R"(, "end": {"score": 0, "profileCrc32": null}})";
    struct Case {
        const char* name;
        std::string text;
        const char* says;
    };
    // An input's first element is its frame, which may not go down from one input to the next and
    // must stay below the frame count: 10 is already past a run of 10 frames. 1e300 is a valid
    // double but beyond the float maximum of about 3.4e38. A bad input is named by its index,
    // counted from 0, so in the pair that is out of order it is the second.
    const Case cases[] = {
        {"empty", "", "truncated"},
        {"cut short", head + R"("inputs": [[1, "tick", "touch", "began", 1, 2)", "truncated"},
        {"not JSON", "at 1 tap 20 30\n", "not JSON"},
        {"another format", R"({"format": "zestrel-script", "version": 1})", "not a record of a run"},
        {"a later version", R"({"format": "zestrel-replay", "version": 9})", "version 9 is not known"},
        {"no end", head + R"("inputs": []})", "\"end\" is missing"},
        {"a touch without its point", head + R"("inputs": [[1, "tick", "touch", "began", 1]])" + end, "inputs[0]"},
        {"an unknown key", head + R"("inputs": [[1, "tick", "key", "escape", "down"]])" + end, "inputs[0]"},
        {"an unknown slot", head + R"("inputs": [[1, "later", "edit", "return"]])" + end, "inputs[0]"},
        {"inputs out of order", head + R"("inputs": [[3, "tick", "text", "a"], [2, "tick", "text", "b"]])" + end,
         "inputs[1]"},
        {"an input after the end", head + R"("inputs": [[10, "tick", "text", "a"]])" + end, "after the run's 10 frames"},
        {"a point past a float", head + R"("inputs": [[1, "tick", "touch", "began", 1, 1e300, 2]])" + end, "inputs[0]"},
        {"options a replay cannot use", R"({"format": "zestrel-replay", "version": 1, "seed": 1, "clock": 0,
            "launch": ["--autoplay"], "profile": null, "profileBackup": null, "levels": null, "frames": 1,
            "inputs": [])" + end, "\"launch\""},
        {"an unknown option", R"({"format": "zestrel-replay", "version": 1, "seed": 1, "clock": 0,
            "launch": ["--fly"], "profile": null, "profileBackup": null, "levels": null, "frames": 1,
            "inputs": [])" + end, "unknown option: --fly"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path record = folder / "bad.json";
        writeFile(record, c.text);
        const Outcome run = zestrel(folder, "--headless --replay " + record.string() + " --data-dir " + (folder / "data").string(),
                                "bad.log");
        EXPECT_EQ(run.status, 2) << run.log;
        EXPECT_NE(run.log.find("replay " + record.string() + ": "), std::string::npos) << run.log;
        EXPECT_NE(run.log.find(c.says), std::string::npos) << run.log;
    }
    // A missing path and a folder get the same answer. The data folder is created in the loop
    // because the second path has to exist as a directory; creating it again does nothing.
    for (const std::string& notAFile : {(folder / "missing.json").string(), (folder / "data").string()}) {
        fs::create_directories(folder / "data");
        const Outcome run = zestrel(folder, "--headless --replay " + notAFile + " --data-dir " + (folder / "data").string(), "bad.log");
        EXPECT_EQ(run.status, 2) << notAFile;
        EXPECT_NE(run.log.find("not a regular file"), std::string::npos) << run.log;
    }
}

// A record that cannot be written is said at the start, not after the whole run.
TEST(Record, AnUnwritablePlaceIsRefusedBeforeTheRun)
{
    Folder folder;
    // The record's folder does not exist, so the file cannot be created. The absence of a
    // DesktopHost line in the log is what shows that the 600 second run was never begun.
    const Outcome run = zestrel(folder,
                                "--headless --backend none --run-for 600 --data-dir " + (folder / "data").string() +
                                    " --record " + (folder / "no-such-folder" / "play.json").string(),
                                "record.log");
    EXPECT_EQ(run.status, 2) << run.log;
    EXPECT_NE(run.log.find("cannot write the record"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("DesktopHost:"), std::string::npos) << "the run started";
}

}  // namespace
