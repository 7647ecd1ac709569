// The rewards through the game binary, across restarts: the daily award over nine days in a row
// and after a missed day, the wheel clock counting down over two runs, and prizes kept (and not
// paid again) when the program is stopped in the middle of a spin or a card turn.
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>

#include <rapidjson/document.h>

namespace {

namespace fs = std::filesystem;

// Design points of the title and the dialogs (540 × 960).
constexpr const char* kTitleWheel = "58 830";
constexpr const char* kWheelStart = "270 215";
constexpr const char* kDailySure = "270 315";
constexpr const char* kCardZero = "105 580";
constexpr const char* kLotterySure = "270 202";

// One player's data folder and runs of the binary on it.
class Player {
public:
    Player()
    {
        static int n = 0;
        m_dir = fs::temp_directory_path() / ("zestrel-rewards-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    ~Player() { fs::remove_all(m_dir); }

    // Sets profile keys (KEY=VALUE …) as the profile command does.
    void set(const std::string& keys) const
    {
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + data() + " --set " + keys +
                                    " > /dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    // A returning player: past the first login and the guides.
    void setReturning(const std::string& more = "") const
    {
        set("bIsFirstPlayer=true bIsFirstWheel=true bIsFirstPlayer_map=true bIsFirstPlayer_challenge_process=0 " + more);
    }

    // A headless run on the title for seconds, with taps ("T X Y" each) and extra options.
    void run(double seconds, const std::vector<std::string>& taps, const std::string& options = "")
    {
        std::ofstream script(m_dir / "script.txt");
        for (const std::string& tap : taps) {
            const size_t space = tap.find(' ');
            script << "at " << tap.substr(0, space) << " tap" << tap.substr(space) << "\n";
        }
        script.close();
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --backend none --open title --run-for " +
                                    std::to_string(seconds) + " --data-dir " + data() + " --script " +
                                    (m_dir / "script.txt").string() + " --dump-tree " + (m_dir / "tree.json").string() +
                                    " " + options + " > " + (m_dir / "log.txt").string() + " 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        log = readFile(m_dir / "log.txt");
        tree.Parse(readFile(m_dir / "tree.json").c_str());
    }

    // The saved profile's number at key.
    double value(const std::string& key) const
    {
        const std::string file = (m_dir / "profile.json").string();
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + data() + " > " + file;
        EXPECT_EQ(std::system(command.c_str()), 0);
        rapidjson::Document profile;
        profile.Parse(readFile(file).c_str());
        if (!profile.IsObject() || !profile.HasMember(key.c_str())) {
            ADD_FAILURE() << "no " << key << " in the profile";
            return -1;
        }
        const auto& v = profile[key.c_str()];
        return v.IsBool() ? (v.GetBool() ? 1 : 0) : v.GetDouble();
    }
    int prop(int id) const
    {
        char key[16];
        std::snprintf(key, sizeof key, "ALLPROPS%02d", id);
        return static_cast<int>(value(key));
    }

    // Whether the title shows a child with tag.
    bool titleShows(int tag) const
    {
        if (!tree.IsObject())
            return false;
        for (const auto& screen : tree["tree"]["children"].GetArray())
            if (screen["tag"].GetInt() == 10)
                for (const auto& child : screen["children"].GetArray())
                    if (child["tag"].GetInt() == tag)
                        return true;
        return false;
    }
    // The first node named name in the dump, or null.
    const rapidjson::Value* node(const std::string& name) const
    {
        return tree.IsObject() ? find(tree["tree"], name) : nullptr;
    }

    std::string log;
    rapidjson::Document tree;

private:
    static const rapidjson::Value* find(const rapidjson::Value& at, const std::string& name)
    {
        if (at.HasMember("name") && name == at["name"].GetString())
            return &at;
        if (at.HasMember("children"))
            for (const auto& child : at["children"].GetArray())
                if (const rapidjson::Value* found = find(child, name))
                    return found;
        return nullptr;
    }
    std::string data() const { return (m_dir / "data").string(); }

    fs::path m_dir;
};

// How many of the six lottery cards the profile holds exactly (a fresh player's profile): their
// prizes are prop 0 ×1, prop 2 ×2, prop 3 ×1, prop 1 ×2, prop 4 ×1 and 50 gold. -1 when the
// profile holds anything else.
int cardsPaid(const Player& player)
{
    const int held[6] = {player.prop(0), player.prop(2), player.prop(3), player.prop(1), player.prop(4),
                         static_cast<int>(player.value("sGoldCount"))};
    const int amounts[6] = {1, 2, 1, 2, 1, 50};
    int paid = 0;
    for (int kind = 0; kind < 6; ++kind) {
        if (held[kind] == amounts[kind])
            ++paid;
        else if (held[kind] != 0)
            return -1;
    }
    return paid;
}

std::string day(int d) { return "--now 2026-12-" + std::string(d < 10 ? "0" : "") + std::to_string(d) + "T10:00:00"; }

}  // namespace

// Nine days in a row each pay their day's prize once; a second start on the same day offers
// nothing; after a missed day the streak starts again at day 0.
TEST(RewardRuns, TheDailyAwardOverNineDaysInARowAndAfterAMissedDay)
{
    Player player;
    player.setReturning("sLastYear=2026 sLastMonth=12 sLastDay=1");
    const int prizes[9][2] = {{1, 1}, {0, 2}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {0, 1}, {1, 1}, {4, 1}};
    std::map<int, int> expected;
    for (int d = 0; d < 9; ++d) {
        SCOPED_TRACE("day " + std::to_string(d));
        player.run(3, {"2 " + std::string(kDailySure)}, day(2 + d));
        expected[prizes[d][0]] += prizes[d][1];
        for (int id = 0; id < 5; ++id)
            EXPECT_EQ(player.prop(id), expected[id]) << "prop " << id;
        EXPECT_EQ(player.value("sContinuesDays"), (d + 1) % 9);
    }
    player.run(3, {"2 " + std::string(kDailySure)}, day(10));
    EXPECT_FALSE(player.titleShows(126));
    EXPECT_EQ(player.value("sContinuesDays"), 0);
    EXPECT_EQ(player.prop(1), expected[1]);

    player.run(3, {"2 " + std::string(kDailySure)}, day(12));
    EXPECT_EQ(player.prop(1), expected[1] + 1) << "day 0 again after a missed day";
    EXPECT_EQ(player.value("sContinuesDays"), 1);
}

// After a spin the title counts down the wheel clock in game time, across a restart, and offers
// the next free turn once 600 s have passed.
TEST(RewardRuns, TheWheelClockReachesAReadyTurnAfter600SecondsAcrossARestart)
{
    Player player;
    player.setReturning("bIsLimitWheel=true fWheelTimer=0 sLastYear=2026 sLastMonth=12 sLastDay=2");
    player.run(20, {"2 " + std::string(kTitleWheel), "4 " + std::string(kWheelStart)}, day(2));
    EXPECT_NE(player.log.find("curIndex = "), std::string::npos);
    EXPECT_FALSE(player.titleShows(124)) << "the wheel has closed";
    EXPECT_EQ(player.value("bIsLimitWheel"), 0);
    const double afterSpin = player.value("fWheelTimer");
    EXPECT_LT(afterSpin, 10);

    player.run(300, {}, day(2));
    EXPECT_EQ(player.value("bIsLimitWheel"), 0);
    EXPECT_NEAR(player.value("fWheelTimer"), afterSpin + 300, 2);
    const rapidjson::Value* ready = player.node("w");
    ASSERT_NE(ready, nullptr);
    EXPECT_FALSE((*ready)["visible"].GetBool());

    player.run(600 - afterSpin - 300 + 8, {}, day(2));
    EXPECT_EQ(player.value("bIsLimitWheel"), 1);
    ready = player.node("w");
    ASSERT_NE(ready, nullptr);
    EXPECT_TRUE((*ready)["visible"].GetBool()) << "the free turn is ready";
}

// Stopped two seconds into the first spin: the prize and the used-up turn are saved; the next
// start offers no turn and pays nothing more.
TEST(RewardRuns, AProgramStoppedMidSpinKeepsThePrizeAndTheTurnIsUsed)
{
    Player player;
    player.set("bIsFirstPlayer=true strUserName=Kiwi42 bIsFirstWheel=false bIsFirstPlayer_map=true bIsFirstPlayer_challenge_process=0 "
               "bIsLimitWheel=true sLastYear=2026 "
               "sLastMonth=12 sLastDay=2");
    player.run(6, {"4 " + std::string(kWheelStart)}, "--dialog 1 " + day(2));
    EXPECT_TRUE(player.titleShows(124)) << "stopped while the disc turns";
    EXPECT_EQ(player.prop(0), 2);
    EXPECT_EQ(player.value("bIsLimitWheel"), 0);
    EXPECT_EQ(player.value("bIsFirstWheel"), 1);

    player.run(5, {"4 " + std::string(kTitleWheel)}, day(2));
    EXPECT_FALSE(player.titleShows(124));
    EXPECT_NE(player.log.find("the free wheel turn is not ready yet"), std::string::npos);
    EXPECT_EQ(player.prop(0), 2);
}

// Stopped while the picked card turns: its prize is saved once, and only its prize.
TEST(RewardRuns, AProgramStoppedDuringTheCardTurnKeepsThePickedPrize)
{
    Player player;
    player.setReturning("sLastYear=2026 sLastMonth=12 sLastDay=2");
    player.run(9, {"8 " + std::string(kCardZero)}, "--dialog 13 " + day(2));
    EXPECT_NE(player.log.find("UI_LotteryDraw----"), std::string::npos);
    EXPECT_EQ(cardsPaid(player), 1);
    const int props[] = {player.prop(0), player.prop(1), player.prop(2), player.prop(3), player.prop(4)};
    const int gold = static_cast<int>(player.value("sGoldCount"));

    player.run(3, {}, day(2));
    for (int id = 0; id < 5; ++id)
        EXPECT_EQ(player.prop(id), props[id]);
    EXPECT_EQ(player.value("sGoldCount"), gold);
}

// After the free use, buying the other five cards is a payment of feed id 8 that the desktop
// host answers: approved, all six cards are paid; refused, only the picked one.
TEST(RewardRuns, ThePaidBuyAllCreditsTheOtherCardsOnlyWhenApproved)
{
    for (const char* answer : {"approve", "refuse"}) {
        SCOPED_TRACE(answer);
        Player player;
        player.setReturning("sLastYear=2026 sLastMonth=12 sLastDay=2 bIsFirstUseLotteryDraw=false");
        player.run(17, {"8 " + std::string(kCardZero), "13 " + std::string(kLotterySure), "13.5 " + std::string(kLotterySure)},
                   "--dialog 13 --host-pay " + std::string(answer) + " " + day(2));
        if (std::string(answer) == "approve") {
            EXPECT_EQ(cardsPaid(player), 6);
            EXPECT_NE(player.log.find("PaymentLedger: payment 1 (feed id 8) credited"), std::string::npos) << player.log;
            EXPECT_EQ(player.log.find("payment 2"), std::string::npos) << "one payment for two presses";
        } else {
            EXPECT_EQ(cardsPaid(player), 1) << "only the picked card";
            EXPECT_NE(player.log.find("(feed id 8) refused"), std::string::npos) << player.log;
        }
    }
}
