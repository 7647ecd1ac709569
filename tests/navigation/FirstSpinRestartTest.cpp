// A new player's first wheel turn is saved the moment the disc starts; the map guide the wheel
// hands on to only when it closes. The desktop program started again on a profile left by a game
// closed during that turn still leads the player on to the map.
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include <rapidjson/document.h>

namespace {

namespace fs = std::filesystem;

const rapidjson::Value* findNode(const rapidjson::Value& node, const char* name)
{
    if (std::string(node["name"].GetString()) == name)
        return &node;
    for (const auto& child : node["children"].GetArray())
        if (const rapidjson::Value* found = findNode(child, name))
            return found;
    return nullptr;
}

class FirstSpinRestartTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = (fs::temp_directory_path() / ("zestrel-firstspin-" + std::to_string(::getpid()))).string();
        fs::remove_all(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    // The title opened on a profile of keys; the guide's button on show ("starttomap",
    // "starttochallenge"), "none" without a guide, or "?" when the run failed.
    std::string guideAfterLaunch(const std::string& keys)
    {
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        const std::string binary = ZESTREL_BINARY;
        if (std::system((binary + " profile --data-dir " + m_folder + " " + keys + " >/dev/null").c_str()) != 0)
            return "?";
        const std::string run = binary + " --headless --backend none --host-gift-rates off --seed 3 --open title" +
                                " --run-for 1 --res-root " + ZESTREL_RES_ROOT + " --data-dir " + m_folder +
                                " --dump-tree " + m_folder + "/tree.json 2>" + m_folder + "/game.log";
        if (std::system(run.c_str()) != 0)
            return "?";
        rapidjson::Document tree;
        tree.Parse(readFile(m_folder + "/tree.json").c_str());
        if (tree.HasParseError())
            return "?";
        const rapidjson::Value* guide = findNode(tree["tree"], "guide");
        if (!guide)
            return "none";
        for (const char* button : {"starttomap", "starttochallenge"})
            if (const rapidjson::Value* node = findNode(*guide, button); node && (*node)["visible"].GetBool())
                return button;
        return "a guide without a button";
    }

    std::string m_folder;
};

TEST_F(FirstSpinRestartTest, TheMapGuideStillFollowsAFirstTurnCutShort)
{
    // What the wheel saves as the first turn starts: the turn taken, its prize (two of prop 0),
    // the clock restarted; the map's first-time steps not done.
    const std::string spun = "--set bIsFirstPlayer=true --set bIsFirstWheel=true --set bIsLimitWheel=false"
                             " --set fWheelTimer=0 --set ALLPROPS00=2";
    struct Case {
        const char* player;
        std::string keys;
        const char* guide;
    };
    const Case cases[] = {
        {"closed during the first turn", spun + " --set bIsFirstPlayer_map=false", "starttomap"},
        {"past the map's first level guide", spun + " --set bIsFirstPlayer_map=true", "starttochallenge"},
        {"past every guide", spun + " --set bIsFirstPlayer_map=true --set bIsFirstPlayer_challenge_process=0", "none"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(guideAfterLaunch(c.keys), c.guide) << c.player << "\n" << readFile(m_folder + "/game.log");
}

}  // namespace
