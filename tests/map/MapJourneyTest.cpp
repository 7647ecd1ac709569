// The map through the game binary: a new player's first launch played by the bot, from the
// loading screen through the title to the map, its story and level 1; and a returning player's
// map opened directly, its paths and its heart clock.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// One headless run of the game binary (no drawing) on its own profile folder.
class BinaryRun {
public:
    explicit BinaryRun(const std::string& label)
        : m_dir(fs::temp_directory_path() / ("zestrel-map-run-" + std::to_string(::getpid()) + "-" + label))
    {
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~BinaryRun() { fs::remove_all(m_dir); }

    void setProfile(const std::string& assignments)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + m_dir.string() + " " +
                                    assignments + " > /dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    void run(const std::string& options, double seconds)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --seed 3 --data-dir " +
                                    m_dir.string() + " " + options + " --run-for " + std::to_string(seconds) +
                                    " --dump-tree " + (m_dir / "tree.json").string() + " > " +
                                    (m_dir / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        m_tree.Parse(read("tree.json").c_str());
        ASSERT_FALSE(m_tree.HasParseError());
        m_log = read("log.txt");
    }

    bool logged(const std::string& line) const { return m_log.find(line) != std::string::npos; }

    // How many nodes of the tree dump satisfy test.
    int count(const std::function<bool(const rapidjson::Value&)>& test) const { return count(m_tree["tree"], test); }
    int named(const std::string& name) const
    {
        return count([&name](const rapidjson::Value& node) { return name == node["name"].GetString(); });
    }

    std::string profile() const
    {
        const std::string out = (m_dir / "profile.json").string();
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + m_dir.string() + " > " + out;
        return std::system(command.c_str()) == 0 ? read("profile.json") : "";
    }

private:
    std::string read(const std::string& name) const
    {
        std::ifstream in(m_dir / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    static int count(const rapidjson::Value& node, const std::function<bool(const rapidjson::Value&)>& test)
    {
        int n = test(node) ? 1 : 0;
        for (const auto& child : node["children"].GetArray())
            n += count(child, test);
        return n;
    }

    fs::path m_dir;
    rapidjson::Document m_tree;
    std::string m_log;
};

TEST(MapJourney, ANewPlayersBotReachesTheMapReadsTheStoryAndPicksLevelOne)
{
    // The moment the map is up: the story is on show, nothing picked yet.
    // Each try a new player: a run stopped during the first wheel turn has used up the turn.
    std::unique_ptr<BinaryRun> early;
    bool mapOpen = false;
    // The first wheel turn (about 12 s) comes before the map: no try before 10 s can reach it.
    for (double seconds = 10; seconds <= 24 && !mapOpen; seconds += 0.5) {
        early = std::make_unique<BinaryRun>("early" + std::to_string(static_cast<int>(seconds * 2)));
        early->run("--autoplay", seconds);
        mapOpen = early->logged("count=25");
    }
    ASSERT_TRUE(mapOpen) << "the bot never reached the map";
    EXPECT_FALSE(early->logged("button = 0"));
    EXPECT_EQ(early->named("colorBg"), 1);
    EXPECT_EQ(early->named("storyPage"), 1);

    BinaryRun whole("whole");
    whole.run("--autoplay", 20);
    EXPECT_TRUE(whole.logged("button = 0"));
    EXPECT_EQ(whole.named("colorBg"), 0);
    EXPECT_EQ(whole.named("Panel_color"), 0);
    // Level 1 picked: the marker stands on the map, or the bot has pressed Play on the level's
    // gates dialog and the play (tag 13) is taking the map's place (both are up while it fades in).
    EXPECT_GE(whole.count([](const rapidjson::Value& node) { return node["tag"].GetInt() == 33 || node["tag"].GetInt() == 13; }), 1);
    EXPECT_NE(whole.profile().find("\"sCurLevel\": 1,"), std::string::npos);
}

TEST(MapJourney, OpenedMapDrawsThePathsOfTheUnlockedLevels)
{
    struct Case {
        int unlocked;
        int minDots, maxDots;  // one or two a gap: the buttons stand 97 to 108 apart
    } cases[] = {{1, 0, 0}, {2, 1, 1}, {37, 36, 72}};
    for (const Case& c : cases) {
        BinaryRun run("paths" + std::to_string(c.unlocked));
        run.setProfile("--set sHistoryLevel=" + std::to_string(c.unlocked) + " --set sCurLevel=" + std::to_string(c.unlocked) +
                       " --set bIsFirstPlayer_map=true");
        run.run("--open map", 1);
        const int dots = run.named("path_dot");
        EXPECT_GE(dots, c.minDots) << c.unlocked;
        EXPECT_LE(dots, c.maxDots) << c.unlocked;
    }
}

TEST(MapJourney, TheHeartClockRunsOnlyBelowTwentyFiveHearts)
{
    struct Case {
        int hearts;
        double timer;
        bool ticks;
    } cases[] = {{25, 2950, false}, {10, 1200, true}};
    for (const Case& c : cases) {
        BinaryRun run("hearts" + std::to_string(c.hearts));
        run.setProfile("--set bIsFirstPlayer_map=true --set sHeartCount=" + std::to_string(c.hearts) +
                       " --set fHeartTimer=" + std::to_string(c.timer));
        run.run("--open map", 3.5);
        EXPECT_TRUE(run.logged("count=" + std::to_string(c.hearts)));
        rapidjson::Document saved;
        saved.Parse(run.profile().c_str());
        ASSERT_TRUE(saved.IsObject());
        const double after = saved["fHeartTimer"].GetDouble();
        // A tick a second while the map is up, each saved.
        if (c.ticks)
            EXPECT_GE(after, c.timer + 1) << c.hearts;
        else
            EXPECT_EQ(after, c.timer) << c.hearts;
        EXPECT_EQ(saved["sHeartCount"].GetInt(), c.hearts);
    }
}

}  // namespace
