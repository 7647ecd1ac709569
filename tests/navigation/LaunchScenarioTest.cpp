#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <rapidjson/document.h>

namespace {

namespace fs = std::filesystem;

size_t count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// A headless run of the game binary in a scratch folder: its log and the tree dump at the end.
class LaunchRun {
public:
    LaunchRun()
    {
        static int run = 0;
        m_dir = fs::temp_directory_path() / ("zestrel-launch-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        dataDir = (m_dir / "data").string();
    }
    ~LaunchRun() { fs::remove_all(m_dir); }

    int run(const std::string& options, double seconds)
    {
        const std::string command = "cd " + m_dir.string() + " && " + std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --run-for " +
                                    std::to_string(seconds) + " --data-dir " + dataDir + " --dump-tree " +
                                    (m_dir / "tree.json").string() + " " + options + " > " + (m_dir / "log.txt").string() +
                                    " 2>&1";
        const int status = std::system(command.c_str());
        log = readFile(m_dir / "log.txt");
        tree.Parse(readFile(m_dir / "tree.json").c_str());
        return status;
    }

    // The tags of the running scene's children.
    std::vector<int> screenTags() const
    {
        std::vector<int> tags;
        if (tree.IsObject() && tree.HasMember("tree"))
            for (const auto& child : tree["tree"]["children"].GetArray())
                tags.push_back(child["tag"].GetInt());
        return tags;
    }

    const fs::path& dir() const { return m_dir; }

    // Every label text in the tree dump, in tree order.
    std::vector<std::string> texts() const
    {
        std::vector<std::string> out;
        if (tree.IsObject() && tree.HasMember("tree"))
            collectTexts(tree["tree"], out);
        return out;
    }

    std::string dataDir;  // as given on the command line, run in dir()
    std::string log;
    rapidjson::Document tree;

private:
    static void collectTexts(const rapidjson::Value& node, std::vector<std::string>& out)
    {
        if (node.HasMember("text") && node["text"].IsString())
            out.emplace_back(node["text"].GetString());
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray())
                collectTexts(child, out);
    }

    fs::path m_dir;
};

}  // namespace

// Plain launch: the loading screen starts one item a frame, 3 sheets, 411 pictures and then 30
// animation files, and the title comes only once all 444 have reported, after at least a frame
// each; then the title is the one screen of the new scene.
TEST(LaunchScenario, AllItemsLoadAFrameEachBeforeTheTitle)
{
    LaunchRun launch;
    ASSERT_EQ(launch.run("", 1.5), 0) << launch.log;
    std::smatch loaded;
    ASSERT_TRUE(std::regex_search(launch.log, loaded, std::regex("LoadScene: (\\d+) items loaded in (\\d+) frames")))
        << launch.log;
    EXPECT_EQ(std::stoi(loaded[1]), 444);
    EXPECT_GE(std::stoi(loaded[2]), 444);
    EXPECT_EQ(count(launch.log, "reloadImages["), 411u);
    EXPECT_EQ(count(launch.log, "reloadExportJsons["), 30u);
    // The animation files are items 414 to 443, after the 3 sheets and the 411 pictures.
    EXPECT_NE(launch.log.find("reloadExportJsons[414]"), std::string::npos);
    EXPECT_NE(launch.log.find("reloadExportJsons[443]"), std::string::npos);
    EXPECT_LT(launch.log.rfind("reloadImages["), launch.log.find("LoadScene: 444 items"));
    const size_t title = launch.log.find("StartScene: first frame drawn");
    ASSERT_NE(title, std::string::npos);
    EXPECT_GT(title, launch.log.find("LoadScene: 444 items"));
    EXPECT_EQ(launch.screenTags(), std::vector<int>{10});
    EXPECT_EQ(launch.log.find("cannot"), std::string::npos) << "every launch item is shipped";
}

// A picture that is missing or does not decode, and an animation file that is missing, count as
// loaded, each with one line naming the file: the launch still reaches the title.
TEST(LaunchScenario, MissingAndBrokenFilesCountAsLoaded)
{
    LaunchRun launch;
    const fs::path res = launch.dir() / "root" / "res";
    fs::create_directories(res.parent_path());
    ASSERT_EQ(std::system(("cp -rs " + std::string(ZESTREL_RES_ROOT) + "/res " + res.string()).c_str()), 0);
    fs::remove(res / "background2.png");
    fs::remove(res / "background1.png");
    std::ofstream(res / "background1.png") << "not a picture";
    fs::remove(res / "f_armature" / "jinbi" / "jinbi.ExportJson");
    ASSERT_EQ(launch.run("--res-root " + (launch.dir() / "root").string(), 1.5), 0) << launch.log;
    EXPECT_EQ(count(launch.log, "background2.png"), 1u) << launch.log;
    EXPECT_EQ(count(launch.log, "background1.png"), 1u) << launch.log;
    EXPECT_EQ(count(launch.log, "jinbi/jinbi.ExportJson"), 1u) << launch.log;
    EXPECT_NE(launch.log.find("LoadScene: 444 items loaded"), std::string::npos);
    EXPECT_EQ(launch.screenTags(), std::vector<int>{10});
}

// --open starts on a screen after the launch has loaded, with no transition; --dialog puts factory
// dialogs over the screen (one that is not built says so and the screen stays usable).
TEST(LaunchScenario, OpenAndDialogChooseTheFirstScreen)
{
    LaunchRun title;
    ASSERT_EQ(title.run("--open title --dialog 7 --dialog 14=0", 1.2), 0) << title.log;
    EXPECT_EQ(title.screenTags(), std::vector<int>{10});
    // A new player's title has opened its own first login already.
    EXPECT_NE(title.log.find("--dialog 7=0: the screen already shows a dialog with tag 125"), std::string::npos) << title.log;
    EXPECT_NE(title.log.find("__giftAddLayerType =========0"), std::string::npos) << "the gift bag of the title's moment";

    LaunchRun map;
    ASSERT_EQ(map.run("--open map", 1.2), 0) << map.log;
    EXPECT_EQ(map.screenTags(), std::vector<int>{12});

    LaunchRun challenge;
    ASSERT_EQ(challenge.run("--open challenge", 1.2), 0) << challenge.log;
    EXPECT_EQ(challenge.screenTags(), std::vector<int>{14}) << challenge.log;
}

// A levels table in a data folder given relative to the working folder is the one the play uses
// (its level 1 asks for 77 fruits where the shipped one asks for 7).
TEST(LaunchScenario, ARelativeDataFolderServesItsLevelsTable)
{
    LaunchRun launch;
    launch.dataDir = "data";
    fs::create_directories(launch.dir() / "data");
    std::string table = "{\"levels\": [";
    for (int level = 1; level <= 20; ++level)
        table += std::string(level > 1 ? "," : "") + "{\"id\": " + std::to_string(level) +
                 R"(, "Energyconsumption": 1, "Fruitspecies": ["2"], "number": ["77"], "Detailedreward": ["3"], "Bonusamount": ["10"]})";
    std::ofstream(launch.dir() / "data" / "levels.json") << table << "]}";
    ASSERT_EQ(launch.run("--backend none --play level=1", 1), 0) << launch.log;
    const std::vector<std::string> texts = launch.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "77"), texts.end()) << launch.log;
    EXPECT_TRUE(fs::exists(launch.dir() / "data" / "UserDefault.json"));
}

// A new player's journey with the bot from launch: the loading screen, the title, the first
// login (no name service listens: the name is accepted), the wheel guide taken through its
// button, the first wheel turn, then the map button, and the map.
TEST(LaunchScenario, TheBotTakesANewPlayersFirstStepsOnTheTitle)
{
    // A new player run for longer each time until the map is up and alone (a headless run takes
    // the same game time on any machine, so the first such run ends at that moment).
    std::unique_ptr<LaunchRun> run;
    for (double seconds = 10; seconds <= 24; seconds += 1) {
        run = std::make_unique<LaunchRun>();
        ASSERT_EQ(run->run("--backend none --autoplay --seed 3 --names-url http://127.0.0.1:1", seconds), 0) << run->log;
        if (run->log.find("count=25") != std::string::npos && run->screenTags() == std::vector<int>{12})
            break;
    }
    const LaunchRun& journey = *run;
    const size_t wheel = journey.log.find("sss = 1123");
    ASSERT_NE(wheel, std::string::npos) << journey.log;
    EXPECT_GT(wheel, journey.log.find("StartScene: first frame drawn"));
    EXPECT_GT(journey.log.find("curIndex = 3"), wheel) << "the first turn";
    // The map opens with its heart count.
    EXPECT_NE(journey.log.find("count=25", wheel), std::string::npos) << journey.log;
    EXPECT_EQ(journey.screenTags(), std::vector<int>{12});
}
