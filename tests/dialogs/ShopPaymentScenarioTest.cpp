// The mall's payments end to end through the desktop program and its payment sandbox: from the
// map the player opens the shop's gold tab and buys the 600-gold pack, the host answering as
// --host-pay says; the saved profile and the map's gold display tell what was credited.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <chrono>
#include <thread>
#include <unistd.h>

#include <rapidjson/document.h>

#include "Host/PaymentInbox.h"
#include "Host/PaymentLedger.h"
#include "engine/storage/UserDefault.h"

namespace {

namespace fs = std::filesystem;

// Design-space taps: the gold tab, pack 0's buy button, the mall's close button.
constexpr const char* kBuyAndClose = "at 9.0 tap 120 728\nat 9.4 tap 410 620\nat 9.8 tap 488 838\n";

class ShopPaymentScenarioTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_folder = (fs::temp_directory_path() / ("zestrel-shop-" + std::to_string(::getpid()) + "-" +
                                                 testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        ASSERT_EQ(run(std::string(ZESTREL_BINARY) + " profile --data-dir " + m_folder +
                      " --set bIsFirstPlayer_map=true --set sGoldCount=25 >/dev/null"),
                  0);
        std::ofstream(m_folder + "/taps.txt") << kBuyAndClose;
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static int run(const std::string& command) { return std::system(command.c_str()); }
    std::string game(const std::string& pay, float seconds) const
    {
        return std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --res-root " + ZESTREL_RES_ROOT +
               " --data-dir " + m_folder + " --open map --dialog 0 --script " + m_folder + "/taps.txt --host-pay " +
               pay + " --run-for " + std::to_string(seconds) + " --dump-tree " + m_folder + "/tree.json 2>>" + m_folder +
               "/game.log";
    }
    int savedGold() const { return ze::UserDefault(m_folder).getIntegerForKey("sGoldCount", -1); }
    std::string pending() const { return ze::UserDefault(m_folder).getStringForKey(PaymentLedger::kPendingKey, "?"); }
    std::string log() const
    {
        std::ifstream in(m_folder + "/game.log");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // The text of the map's gold counter in the final tree dump.
    std::string mapGold() const
    {
        std::ifstream in(m_folder + "/tree.json");
        std::string json((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        rapidjson::Document doc;
        doc.Parse(json.c_str());
        if (doc.HasParseError() || !doc.HasMember("tree"))
            return "?";
        for (const auto& screen : doc["tree"]["children"].GetArray())
            if (screen["tag"].GetInt() == 12)
                return find(screen, "gold_label");
        return "?";
    }
    static std::string find(const rapidjson::Value& node, const char* name)
    {
        if (node.HasMember("name") && std::string(node["name"].GetString()) == name && node.HasMember("text"))
            return node["text"].GetString();
        if (node.HasMember("children"))
            for (const auto& child : node["children"].GetArray()) {
                std::string text = find(child, name);
                if (!text.empty())
                    return text;
            }
        return "";
    }

    std::string m_folder;
};

}  // namespace

TEST_F(ShopPaymentScenarioTest, AnApprovedPackIsCreditedOnceAndSaved)
{
    ASSERT_EQ(run(game("approve", 10.5f)), 0);
    EXPECT_EQ(savedGold(), 625) << log();
    EXPECT_EQ(mapGold(), "625");
    EXPECT_EQ(pending(), "");
}

TEST_F(ShopPaymentScenarioTest, ARefusedPackCreditsNothing)
{
    ASSERT_EQ(run(game("refuse", 10.5f)), 0);
    EXPECT_EQ(savedGold(), 25);
    EXPECT_EQ(mapGold(), "25");
    EXPECT_EQ(pending(), "");
    EXPECT_NE(log().find("payment of feed id 4 refused"), std::string::npos);
}

TEST_F(ShopPaymentScenarioTest, ADelayedApprovalAfterTheMallClosedIsCreditedAndShownOnTheMap)
{
    ASSERT_EQ(run(game("delay=2", 12.5f)), 0);
    const std::string text = log();
    EXPECT_EQ(savedGold(), 625) << text;
    EXPECT_EQ(mapGold(), "625") << "the map's counter follows the late credit";
    EXPECT_NE(text.find("credited after its dialog had closed"), std::string::npos) << text;
}

TEST_F(ShopPaymentScenarioTest, AKillBetweenRequestAndAnswerLosesNothingAndCreditsOnce)
{
    // The host never answers in this run: the game is killed while the request waits.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        setpgid(0, 0);  // its own group, so the kill reaches the game and not only its shell
        execl("/bin/sh", "sh", "-c", game("never", 60).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    for (int i = 0; i < 600 && log().find("payment of feed id 4 left unanswered") == std::string::npos; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ::kill(-child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    std::string waiting = pending();
    ASSERT_NE(waiting.find(" 4 "), std::string::npos) << "the request was saved before the host was asked: " << waiting;
    EXPECT_EQ(savedGold(), 25);

    // The host's approval reaches the next launch (a store hands unfinished purchases back).
    {
        PaymentInbox inbox;
        inbox.open(m_folder, ze::UserDefault(m_folder).getIntegerForKey(PaymentLedger::kAppliedSeqKey, 0));
        inbox.push(4);
    }
    std::ofstream(m_folder + "/taps.txt") << "";
    for (int launch = 0; launch < 2; ++launch) {
        ASSERT_EQ(run(game("never", 8.5f)), 0);
        EXPECT_EQ(savedGold(), 625) << "launch " << launch << "\n" << log();
        EXPECT_EQ(pending(), "");
    }
}
