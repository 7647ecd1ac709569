// A time bag paid for in one run of the program and answered only at the next launch: its props
// are credited at once and its seconds go to the first play whose clock runs out.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <rapidjson/document.h>

#include "Data/TimeBagSeconds.h"
#include "Dialogs/ShopProducts.h"
#include "HostFixture.h"

namespace {

class TimeBagRestartTest : public HostFixture {
protected:
    std::string runGame(const std::string& options)
    {
        const std::string log = m_folder + "/game.log";
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --backend none --host-gift-rates off --seed 3" +
                                    " --data-dir " + m_folder + " --res-root " + ZESTREL_RES_ROOT + " " + options + " 2>" +
                                    log;
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return readFile(log);
    }
    static std::string readFile(const std::string& path)
    {
        std::ifstream in(path);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The text of the first node named name in a tree dump, or "?".
    static std::string textOf(const rapidjson::Value& node, const char* name)
    {
        if (std::string(node["name"].GetString()) == name && node.HasMember("text"))
            return node["text"].GetString();
        for (const auto& child : node["children"].GetArray()) {
            const std::string text = textOf(child, name);
            if (text != "?")
                return text;
        }
        return "?";
    }
};

TEST_F(TimeBagRestartTest, TheNextLaunchCreditsThePropsAndItsFirstPlayGetsTheSeconds)
{
    // A player past the play guides, whose paid time bag was still waiting when the game closed.
    m_profile->setIsFirstPlayer_map(true);
    m_profile->setIsFirstPlayer_mapGame(3);
    ASSERT_TRUE(m_profile->saveData());
    const int feedId = 2;
    ASSERT_GT(m_ledger->request(PayGift, feedId, ShopProducts::giftBag(ShopProducts::kTimeBagWhere, 1)), 0);
    m_inbox->push(feedId);
    kill();

    // The clock of a play runs out about 65 s in; 40 s more keep it going past 70 s.
    const std::string log = runGame("--play level=5 --run-for 72 --dump-tree " + m_folder + "/tree.json");
    EXPECT_NE(log.find("PaymentLedger: payment 1 (feed id 2) credited"), std::string::npos) << log;
    EXPECT_NE(log.find("its seconds wait for the next play"), std::string::npos) << log;
    EXPECT_NE(log.find("GameScene: 40 s from a time bag paid earlier are added to the clock"), std::string::npos) << log;
    rapidjson::Document tree;
    tree.Parse(readFile(m_folder + "/tree.json").c_str());
    ASSERT_FALSE(tree.HasParseError());
    EXPECT_GT(std::atoi(textOf(tree["tree"], "timerlabel").c_str()), 20) << "the play goes on with the seconds";
    EXPECT_EQ(savedInt(AllUserData::propKey(2)), 10);
    EXPECT_EQ(savedInt(AllUserData::propKey(3)), 10);
    EXPECT_EQ(ze::UserDefault(m_folder).getIntegerForKey(TimeBagSeconds::kKey, -1), 0) << "given once";
}

}  // namespace
