/*
 * Runs the real binary's board command on small JSON cases and checks its exit status, its JSON
 * answer and its error text. Each case is written to a file, passed through the shell and read
 * back by runInspector. A good case exits with 0, a rejected one with 2 and one that runs out of
 * random fractions with 3; the failing runs tested here print nothing on standard output.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>

#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The status stays -1 when the pipe can't be opened or the process is ended by a signal, so it
// can't be mistaken for one of the inspector's own exit codes.
struct InspectorRun {
    int status = -1;
    std::string out;
    std::string err;
};

// Runs `zestrel board` on the given case text (through a file) and collects its output.
InspectorRun runInspector(const std::string& input, const std::string& name)
{
    // Names of this process's own: the suite may run in two builds at once.
    const std::string dir = ::testing::TempDir() + "/" + std::to_string(::getpid()) + "-";
    const std::string in = dir + name + ".json";
    const std::string err = dir + name + ".err";
    // The temporary stream closes at the end of this statement, so the case is completely on disk
    // before the command starts.
    std::ofstream(in) << input;
    // popen passes on standard output only, so the errors go to a file of their own. The single
    // quotes keep paths with spaces whole.
    const std::string command = std::string("'") + ZESTREL_BINARY + "' board '" + in + "' 2>'" + err + "'";
    InspectorRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer;
    // Reads to the end before pclose, so the child can't block on a full pipe. Appending by length
    // keeps NUL bytes in the output.
    for (size_t n; (n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0;)
        run.out.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream errIn(err);
    run.err.assign(std::istreambuf_iterator<char>(errIn), std::istreambuf_iterator<char>());
    return run;
}

// A JSON fragment without the outer braces, to which the tests add the action and the random list.
// The top row comes first: rows[0] is board row 8 and rows[8] is row 0.
const char* kNoMoveRows = R"("rows": ["2 3 1 2 3 1 2 3", "4 5 6 4 5 6 4 5", "1 2 3 1 2 3 1 2", "6 4 5 6 4 5 6 4",
  "3 1 2 3 1 2 3 1", "5 6 4 5 6 4 5 6", "2 3 1 2 3 1 2 3", "4 5 6 4 5 6 4 5", "1 2 3 1 2 3 1 2"])";

TEST(BoardInspector, ScanOfARowOfFour)
{
    const std::string input = R"({"rows": ["2 3 1 2 3 1 2 3", "4 5 6 4 5 6 4 5", "1 2 3 1 2 3 1 2",
      "6 4 5 6 4 5 6 4", "3 7 7 7 7 2 3 1", "5 6 4 5 6 4 5 6", "2 3 1 2 3 1 2 3", "4 5 6 4 5 6 4 5",
      "1 2 3 1 2 3 1 2"], "random": [0.0, 0.9], "action": "scan"})";
    const InspectorRun run = runInspector(input, "scan");
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    EXPECT_TRUE(doc["result"].GetBool());
    // The four sevens stand in columns 1 to 4. Column 1 stays and becomes a combo tile, and the
    // other three are emptied, which is why three cells are marked.
    EXPECT_STREQ(doc["rows"][4].GetString(), "3 7c 0 0 0 2 3 1");
    EXPECT_EQ(doc["marked"].Size(), 3u);
    // Two fractions were offered. The one draw, 0.0, picked the combo kind, and 0.9 was left over.
    EXPECT_EQ(doc["randoms_used"].GetInt(), 1);
    const auto& events = doc["events"];
    ASSERT_GE(events.Size(), 3u);
    EXPECT_STREQ(events[0]["type"].GetString(), "combo_tile");
    EXPECT_EQ(events[0]["combo"].GetInt(), 2);
    EXPECT_STREQ(events[1]["type"].GetString(), "score");
    EXPECT_EQ(events[1]["points"].GetInt(), 108);
    EXPECT_EQ(events[1]["kind"].GetInt(), 7);
    EXPECT_EQ(events[1]["cell"][0].GetInt(), 1);
    EXPECT_EQ(events[1]["cell"][1].GetInt(), 4);
    EXPECT_STREQ(events[3]["type"].GetString(), "removal");
    EXPECT_EQ(events[3]["count"].GetInt(), 3);
}

TEST(BoardInspector, TappedComboAndHint)
{
    InspectorRun run = runInspector(std::string("{") + kNoMoveRows + R"(, "action": {"fire": [0, 0]}})", "fire_plain");
    // Firing at a cell that holds no combo is refused as a bad case instead of giving an empty
    // answer.
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());

    std::string rows = kNoMoveRows;
    // The third row has the same text as the last; the closing bracket in the search makes it find
    // the last one, which is board row 0.
    rows.replace(rows.find("\"1 2 3 1 2 3 1 2\"]"), 2, "\"1a");
    run = runInspector("{" + rows + R"(, "action": {"fire": [0, 0]}})", "fire_area");
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    int score = 0;
    for (const auto& e : doc["events"].GetArray())
        if (std::string(e["type"].GetString()) == "score")
            score += e["points"].GetInt();
    // A tapped combo scores twice, 2 x 360.
    EXPECT_EQ(score, 720);
    // The emptied cell still shows its combo letter, hence "0a" and not "0".
    EXPECT_STREQ(doc["rows"][8].GetString(), "0a 0 0 1 2 3 1 2");
    EXPECT_EQ(doc["marked"].Size(), 9u);

    run = runInspector("{" + std::string(kNoMoveRows) + R"(, "action": "hint"})", "hint_none");
    ASSERT_EQ(run.status, 0) << run.err;
    doc.Parse(run.out.c_str());
    EXPECT_FALSE(doc["result"].GetBool());
    EXPECT_EQ(doc["hint"].Size(), 0u);

    // A horizontal gap in row 8 (columns 2 and 4) filled from below the middle (3, 7).
    rows = kNoMoveRows;
    // Each pattern is 17 characters long, 15 for the row and two quotes. find returns the first
    // match, so these two edits land in board rows 8 and 7 although the same rows occur again
    // lower down.
    rows.replace(rows.find("\"2 3 1 2 3 1 2 3\""), 17, "\"2 3 7 2 7 1 2 3\"");
    rows.replace(rows.find("\"4 5 6 4 5 6 4 5\""), 17, "\"4 5 6 7 5 6 4 5\"");
    run = runInspector("{" + rows + R"(, "action": "hint"})", "hint_gap");
    ASSERT_EQ(run.status, 0) << run.err;
    doc.Parse(run.out.c_str());
    EXPECT_TRUE(doc["result"].GetBool());
    ASSERT_EQ(doc["hint"].Size(), 3u);
    EXPECT_EQ(doc["hint"][0][0].GetInt(), 2);
    EXPECT_EQ(doc["hint"][0][1].GetInt(), 8);
    EXPECT_EQ(doc["hint"][1][0].GetInt(), 4);
    EXPECT_EQ(doc["hint"][2][0].GetInt(), 3);
    EXPECT_EQ(doc["hint"][2][1].GetInt(), 7);
}

TEST(BoardInspector, RefillNeedsEnoughFractions)
{
    std::string rows = kNoMoveRows;
    rows.replace(rows.find("\"2 3 1 2 3 1 2 3\""), 17, "\"0 0 1 2 3 1 2 3\"");
    InspectorRun run = runInspector("{" + rows + R"(, "random": [0.5], "action": "refill"})", "refill_short");
    // One fraction can't fill two empty cells, and the half-finished board is not printed.
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("random sequence exhausted"), std::string::npos);
    EXPECT_TRUE(run.out.empty());

    run = runInspector("{" + rows + R"(, "random": [0.5, 0.0], "action": "refill"})", "refill");
    ASSERT_EQ(run.status, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    // The fractions are used from left to right: 0.5 gives kind 4 in column 0, and 0.0 gives kind
    // 1 in column 1.
    EXPECT_STREQ(doc["rows"][0].GetString(), "4 1 1 2 3 1 2 3");
    EXPECT_EQ(doc["randoms_used"].GetInt(), 2);
}

TEST(BoardInspector, RejectsBadCases)
{
    struct Bad {
        const char* name;
        std::string input;
        // An empty message matches any text, so those cases check only the status, the empty
        // output and that some error was printed.
        const char* message;  // what the inspector says is wrong, and where
    };
    const std::string rows = kNoMoveRows;
    std::string badToken = rows;
    badToken.replace(badToken.find("\"1 2 3 1 2 3 1 2\"]"), 2, "\"8");
    const std::string scan = R"(, "action": "scan"})";
    const size_t deep = 200000;  // enough to run a recursive parser's stack out
    std::string tabInRow = "{" + rows + scan;
    // Replaces the space after the first 2 of the top row. Offsets count from 0: the row's opening
    // quote is at 10, the 2 at 11 and the tab at 12.
    tabInRow[tabInRow.find("2 3 1") + 1] = '\t';
    // The NUL bytes are added as std::string(1, '\0') because a plain literal would end at the NUL
    // when converted to a string. The deep cases with closed brackets are well-formed JSON, so
    // they must fail on their content: an array as the root, or an array where a fraction belongs.
    const Bad cases[] = {
        {"not_json", "{\"rows\": [", "malformed JSON at offset 10"},
        {"few_rows", R"({"rows": ["1 2 3 4 5 6 7 1"], "action": "scan"})", ""},
        {"bad_token", "{" + badToken + scan, ""},
        {"extra_token", "{" + rows.substr(0, rows.size() - 2) + " 1\"], \"action\": \"scan\"}", ""},
        {"unknown_action", "{" + rows + R"(, "action": "shake"})", "unknown action"},
        {"fire_off_board", "{" + rows + R"(, "action": {"fire": [8, 0]}})", "off the board"},
        {"bad_random", "{" + rows + R"(, "random": [1.5], "action": "scan"})", "outside [0, 1)"},
        {"deep_root", std::string(deep, '[') + std::string(deep, ']'), "the case must be a JSON object"},
        {"deep_random", "{" + rows + ", \"random\": " + std::string(deep, '[') + std::string(deep, ']') + scan,
         "\"random\" holds a value outside [0, 1)"},
        {"deep_unclosed", "{\"rows\": " + std::string(deep, '['), "malformed JSON at offset"},
        {"nul_in_string", "{\"mode\": \"le" + std::string(1, '\0') + "vel\"" + scan, "a NUL byte at offset 12"},
        {"nul_after_case", "{" + rows + scan + std::string(1, '\0'), "a NUL byte at offset"},
        {"control_in_key", "{\"ro\x01ws\": []}", "a raw control character 0x01 at offset 4"},
        {"tab_in_row", tabInRow, "a string holds a raw control character 0x09 at offset 12"},
    };
    for (const Bad& bad : cases) {
        // Adds the case's name to a failure, as all cases share the same checks.
        SCOPED_TRACE(bad.name);
        const InspectorRun run = runInspector(bad.input, bad.name);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.out.empty());
        EXPECT_FALSE(run.err.empty());
        EXPECT_NE(run.err.find(bad.message), std::string::npos) << run.err;
    }
}

}  // namespace
