/*
 * Runs the game binary headless as a child process, feeds it timed taps and drags, and judges the
 * play by the node tree it dumps, its log and the saved profile. A GameRun keeps all of these in
 * one temporary directory. Its play fills the tree and the log that the queries read, so it must
 * come first. The tree holds only the state at the end of a run, so the level-1 lesson is replayed
 * from the start with a later end for each moment to be checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <rapidjson/document.h>

namespace fs = std::filesystem;

namespace {

// Guides are looked up by this tag because their names differ. It has to equal the tag the game
// gives its guide node, or guide() cannot find them.
constexpr int kGuideTag = 1111;

// One headless run of the game binary on its own fresh profile.
class GameRun {
public:
    explicit GameRun(const std::string& label)
        : m_dir(fs::temp_directory_path() / ("zestrel-guides-" + std::to_string(::getpid()) + "-" + label))
    {
        // Process id and label keep runs apart, but an id can come round again, so leftovers are
        // cleared before the directory is made. A stale profile would change which guides show.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~GameRun() { fs::remove_all(m_dir); }

    void setProfile(const std::string& assignment)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + data() + " --set " +
                                    assignment + " > /dev/null 2>&1";
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with its
        // next statement. The same holds for play.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // Plays for seconds with the scripted input, then reads the tree dump and the log.
    void play(const std::string& what, const std::string& script, double seconds, const std::string& extra = "")
    {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the binary reads it.
        std::ofstream(m_dir / "script.txt") << script;
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --play " + what + " --data-dir " + data() +
                                    " --script " + (m_dir / "script.txt").string() + " --run-for " +
                                    std::to_string(seconds) + " --dump-tree " + (m_dir / "tree.json").string() + " " +
                                    extra + " > " + (m_dir / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream dump(m_dir / "tree.json");
        std::stringstream text;
        text << dump.rdbuf();
        // Parse copies the strings it keeps, so the temporary text may go. A second play refills
        // m_tree, and node pointers obtained earlier must not be used after that.
        ASSERT_FALSE(m_tree.Parse(text.str().c_str()).HasParseError());
        std::ifstream log(m_dir / "log.txt");
        std::stringstream lines;
        lines << log.rdbuf();
        m_log = lines.str();
    }
    const std::string& log() const { return m_log; }
    std::string profileText() const
    {
        const std::string out = (m_dir / "profile.json").string();
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + data() + " > " + out;
        // A failed command gives "", in which no counter can be found, so the caller's expectation
        // fails.
        if (std::system(command.c_str()) != 0)
            return "";
        std::ifstream in(out);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The first visible node with tag (depth first), or null.
    const rapidjson::Value* findTag(int tag) const { return find(m_tree["tree"], [tag](const rapidjson::Value& n) { return n["tag"].GetInt() == tag; }); }
    const rapidjson::Value* findName(const std::string& name) const
    {
        return find(m_tree["tree"], [&name](const rapidjson::Value& n) { return name == n["name"].GetString(); });
    }
    static bool hasChild(const rapidjson::Value& node, const std::string& name)
    {
        // Only direct children are compared, and unlike find this does not ask whether they are
        // visible.
        for (const auto& child : node["children"].GetArray()) {
            if (name == child["name"].GetString())
                return true;
        }
        return false;
    }
    // The name of the guide on show ("" for none) and whether it points with a hand.
    std::string guide(bool* hand = nullptr) const
    {
        const rapidjson::Value* node = findTag(kGuideTag);
        // hand is written even when there is no guide, so the caller never reads an old value.
        if (hand)
            *hand = node && hasChild(*node, "hand");
        return node ? node->operator[]("name").GetString() : "";
    }

private:
    template <typename Match>
    static const rapidjson::Value* find(const rapidjson::Value& node, const Match& match)
    {
        // A hidden node ends the search of its whole branch, so a node marked visible under a
        // hidden parent is not found, just as it would not be seen on screen.
        if (!node["visible"].GetBool())
            return nullptr;
        if (match(node))
            return &node;
        for (const auto& child : node["children"].GetArray()) {
            if (const rapidjson::Value* found = find(child, match))
                return found;
        }
        return nullptr;
    }
    std::string data() const { return (m_dir / "data").string(); }

    fs::path m_dir;
    rapidjson::Document m_tree;
    std::string m_log;
};

}  // namespace

// A new player's first level-1 play, cut off at moments along the lesson: each cut shows the guide
// expected there with its hand, and the clock stays at 60 until the last guide is done.
TEST(LevelOneScenario, GuidesZeroToFiveInOrderThenTheClock)
{
    // Every cut gets the whole script, and inputs later than its end simply never happen. The run
    // that ends at 9.8 sees the tap at 8.0 and the drag at 9.0, but not the tap at 10.5.
    const std::string script =
        "at 8.0 tap 367 148\n"             // a tap instead of the drag
        "at 9.0 drag 369 181 369 116 0.2\n"  // the drag on column 5
        "at 10.5 tap 270 480\n"            // closes the score guide
        "at 11.5 tap 178 48\n"             // the hammer's button
        "at 13.5 tap 238 376\n"            // the hammer on (3, 4)
        "at 16.5 tap 238 246\n";           // the tap on (3, 2)
    struct Cut {
        double at;
        const char* guide;
        bool hand;
    };
    // The last guide is cut twice around its late hand: the tap at 13.5 brings the guide, the hand
    // follows 2 s later at about 15.5, so 14.0 must lack it and 16.2 must have it.
    const Cut cuts[] = {{5.5, "newGuide0", true},  {8.5, "newGuide1", true},  {9.8, "newGuide2", true},
                        {11.0, "newGuide3", true}, {12.5, "newGuide4", true}, {14.0, "newGuide5", false},
                        {16.2, "newGuide5", true}, {18.5, "", false}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.at);
        GameRun run("level1-" + std::to_string(static_cast<int>(cut.at * 10)));
        run.play("level=1", script, cut.at);
        bool hand = false;
        EXPECT_EQ(run.guide(&hand), cut.guide);
        EXPECT_EQ(hand, cut.hand);
        const rapidjson::Value* clock = run.findName("timerlabel");
        ASSERT_NE(clock, nullptr);
        // Both sides are truth values: while a guide is expected the label must read 60, and at
        // the last cut, 2 s after the final tap, it must have moved on.
        EXPECT_EQ(std::string(clock->operator[]("text").GetString()) == "60", *cut.guide != '\0') << "the clock waits for the lesson";
        if (*cut.guide != '\0')
            continue;
        size_t at = 0;
        for (int g = 0; g <= 5; ++g) {
            // Each search starts where the last one matched, which enforces the order. The line
            // break keeps "newGuide1" from matching a longer name such as "newGuide13".
            at = run.log().find("newGuide" + std::to_string(g) + "\n", at);
            EXPECT_NE(at, std::string::npos) << "guide " << g << " in order";
        }
        EXPECT_NE(run.profileText().find("\"bIsFirstPlayer_mapGame\": -1"), std::string::npos)
            << "the counter moves on at 49 s, not before";
    }
}

TEST(ChallengeScenario, TheFirstStoryByTapsOrByWaitingThenTheDragGuide)
{
    struct Case {
        const char* label;
        std::string script;
        double seconds;
    };
    // Four taps lead through five panels, so the tapped story is over within 10 s. Left alone, the
    // panels need the longer run.
    const Case cases[] = {
        {"taps", "at 5.0 tap 270 480\nat 5.5 tap 270 480\nat 6.0 tap 270 480\nat 6.7 tap 270 480\n", 10},
        {"waits", "", 22},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        GameRun run(std::string("story-") + c.label);
        run.play("challenge=0", c.script, c.seconds);
        size_t at = 0;
        for (int panel = 0; panel <= 4; ++panel) {
            at = run.log().find("initDialog = " + std::to_string(panel), at);
            EXPECT_NE(at, std::string::npos) << "panel " << panel << " in order";
        }
        bool hand = false;
        EXPECT_EQ(run.guide(&hand), "newGuide7");
        EXPECT_TRUE(hand);
        EXPECT_NE(run.findName("boss_act"), nullptr) << "the boss has arrived";
        EXPECT_EQ(run.findName("storyPanel4"), nullptr) << "the story has given way to the play";
        EXPECT_NE(run.profileText().find("\"bIsFirstPlayer_challengeGame\": 0"), std::string::npos);
    }
}

TEST(ChallengeScenario, ASecondTypeZeroChallengeGoesStraightToTheBoss)
{
    GameRun run("story-again");
    // This writes to the same data directory that play uses, so the run begins with the counter
    // the story leaves behind.
    run.setProfile("bIsFirstPlayer_challengeGame=0");
    run.play("challenge=0", "", 10);
    EXPECT_EQ(run.log().find("initDialog = 0"), std::string::npos);
    EXPECT_NE(run.log().find("initDialog = 4"), std::string::npos);
    EXPECT_EQ(run.guide(), "");
    EXPECT_NE(run.findName("boss_act"), nullptr);
    const rapidjson::Value* clock = run.findName("timerlabel");
    ASSERT_NE(clock, nullptr);
    EXPECT_NE(std::string(clock->operator[]("text").GetString()), "60") << "the clock runs once the boss is in";
}
