// The game program settles at launch what the host answered while it was not running.
#include <cstdlib>
#include <fstream>

#include "HostFixture.h"

namespace {

class LaunchTest : public HostFixture {
protected:
    int runGame(const std::string& extra = "")
    {
        std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --run-for 0.2 --data-dir " +
                              m_folder + " --res-root " + ZESTREL_RES_ROOT + " " + extra + " 2>" + m_folder +
                              "/game.log";
        return std::system(command.c_str());
    }
};

TEST_F(LaunchTest, AnAnswerJournaledBeforeAKillIsCreditedByTheNextLaunch)
{
    // The mall pays a pack by its feed id: 6 is the pack of 2000 gold.
    Product pack = gold(2000);
    pack.code = 6;
    m_ledger->request(PayMall, 6, pack);
    m_inbox->push(6);
    kill();
    ASSERT_EQ(runGame(), 0);
    std::ifstream log(m_folder + "/game.log");
    std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_EQ(savedGold(), 2000) << text;
    EXPECT_EQ(ze::UserDefault(m_folder).getStringForKey(PaymentLedger::kPendingKey, "?"), "");
    EXPECT_NE(text.find("payment 1 (feed id 6) credited"), std::string::npos) << text;
    EXPECT_NE(text.find("DesktopHost: payments answer approve"), std::string::npos) << text;
}

}  // namespace
