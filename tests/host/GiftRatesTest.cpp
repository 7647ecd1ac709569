// The gift-bag chances the desktop host sends at launch, as a phone's host does: its standard
// table, a rate file of the player's own, or none at all.
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <rapidjson/document.h>

#include "Data/Session.h"
#include "DesktopHostCalls.h"
#include "LaunchOptions.h"

namespace {

namespace fs = std::filesystem;
using GiftRates = DesktopHostCalls::GiftRates;

TEST(GiftRatesParseTest, ReadsEachListedMomentAndLeavesTheOthersAtNothing)
{
    // The text mixes what a hand-written file may hold: a comment line, a blank line, a leading
    // space, a comment after the values, a tab as separator, and where-codes out of order.
    GiftRates rates;
    std::string error;
    ASSERT_TRUE(GiftRates::parse("# where free bag1 bag2\n\n 1 0 100 0\n14 50 25 0   # the time bag\n9\t0 0 100\n",
                                 rates, error))
        << error;
    EXPECT_TRUE(rates.send);
    for (int where = 0; where < HostValues::kWhereCodes; ++where) {
        for (int type = 0; type < HostValues::kBagTypes; ++type) {
            // Each row gives the chances for types 0, 1 and 2 in turn, so "14 50 25 0" means 50
            // for type 0 and 25 for type 1 at moment 14. Moments without a row must read 0.
            const int expected = where == 1 && type == 1   ? 100
                                 : where == 14 && type == 0 ? 50
                                 : where == 14 && type == 1 ? 25
                                 : where == 9 && type == 2  ? 100
                                                            : 0;
            EXPECT_EQ(rates.chances[where][type], expected) << "where " << where << " type " << type;
        }
    }
    // The same table object is used again on purpose: it still holds 100 at [1][1], so reading 0
    // afterwards shows that parse() replaces the whole table and does not merge into it.
    ASSERT_TRUE(GiftRates::parse("", rates, error));
    EXPECT_EQ(rates.chances[1][1], 0) << "an empty file offers nothing";
}

TEST(GiftRatesParseTest, RefusesAMalformedLineWithItsNumberAndKeepsTheTable)
{
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"1 0 100\n", "line 1: a where-code and three chances are needed"},
        {"1 0 100 0 5\n", "line 1: a where-code and three chances are needed"},
        {"# fine\n1 0 1o0 0\n", "line 2: \"1o0\" is not a whole number"},
        {"1 0 2.5 0\n", "line 1: \"2.5\" is not a whole number"},
        {"15 0 0 0\n", "line 1: the where-code 15 is not one of 0..14"},
        {"-1 0 0 0\n", "line 1: the where-code -1 is not one of 0..14"},
        {"3 1 1 1\n3 2 2 2\n", "line 2: the where-code 3 is listed twice"},
        {"3 0 101 0\n", "line 1: the chance 101 is not a percentage (0..100)"},
        {"3 -5 0 0\n", "line 1: the chance -5 is not a percentage (0..100)"},
        {"3 0 0 99999999999999999999\n", "line 1: \"99999999999999999999\" is not a whole number"},
    };
    for (const Case& c : cases) {
        // The table starts out filled, so that a parse which fails halfway could be seen to have
        // disturbed it.
        GiftRates rates = GiftRates::standard();
        std::string error;
        EXPECT_FALSE(GiftRates::parse(c.text, rates, error)) << c.text;
        EXPECT_EQ(error, c.message) << c.text;
        EXPECT_EQ(rates.chances[0][0], GiftRates::standard().chances[0][0]) << "a refused file changes nothing";
    }
}

// What the host tells the game: the standard table with the switch on, and nothing for "off".
TEST(GiftRatesSendTest, TheStandardTableReachesTheGameAndOffSendsNothing)
{
    // The session is shared by the whole process and this test has no fixture to clear it, so it
    // resets the session before, between and after its two halves.
    session().reset();
    GiftRates rates;
    std::string error;
    ASSERT_TRUE(DesktopHostCalls::chooseGiftRates("", rates, error)) << error;
    DesktopHostCalls::sendGiftRates(rates);
    EXPECT_EQ(session().host.ratesOn.load(), 1);
    const GiftRates standard = GiftRates::standard();
    // Comparing the two tables would also succeed if both were all zeros, so this makes sure that
    // the standard one offers something.
    bool anyOffer = false;
    for (int where = 0; where < HostValues::kWhereCodes; ++where) {
        for (int type = 0; type < HostValues::kBagTypes; ++type) {
            EXPECT_EQ(session().host.giftRates[where][type].load(), standard.chances[where][type]);
            anyOffer = anyOffer || standard.chances[where][type] > 0;
        }
    }
    EXPECT_TRUE(anyOffer);
    // The moments no screen rolls at offer nothing; the time bag has no third type.
    for (int where : {11, 12, 13})
        for (int type = 0; type < HostValues::kBagTypes; ++type)
            EXPECT_EQ(standard.chances[where][type], 0) << where;
    EXPECT_EQ(standard.chances[14][2], 0);

    // The first half left ratesOn at 1. Only after a reset does finding 0 show that sending an
    // "off" table writes nothing.
    session().reset();
    ASSERT_TRUE(DesktopHostCalls::chooseGiftRates(GiftRates::kOff, rates, error));
    EXPECT_FALSE(rates.send);
    DesktopHostCalls::sendGiftRates(rates);
    EXPECT_EQ(session().host.ratesOn.load(), 0);
    session().reset();
}

TEST(GiftRatesSendTest, AFileThatCannotBeReadIsAnError)
{
    GiftRates rates;
    std::string error;
    EXPECT_FALSE(DesktopHostCalls::chooseGiftRates("/nonexistent/rates.txt", rates, error));
    EXPECT_EQ(error, "cannot read the gift-bag rate file /nonexistent/rates.txt");
    // A directory exists and on Linux may even open as a file, but reading from it fails, so this
    // covers a different failure from the missing path above.
    EXPECT_FALSE(DesktopHostCalls::chooseGiftRates(fs::temp_directory_path().string(), rates, error));

    const char* withValue[] = {"zestrel", "--host-gift-rates", "off"};
    LaunchOptions options;
    ASSERT_TRUE(LaunchOptions::parse(3, const_cast<char**>(withValue), options, error)) << error;
    EXPECT_EQ(options.hostGiftRates, "off");
    // An empty value is refused on the command line because chooseGiftRates() takes an empty
    // string to mean the standard table, as when the option is not given.
    const char* empty[] = {"zestrel", "--host-gift-rates", ""};
    LaunchOptions refused;
    EXPECT_FALSE(LaunchOptions::parse(3, const_cast<char**>(empty), refused, error));
    EXPECT_NE(error.find("--host-gift-rates"), std::string::npos);
}

// The desktop program itself, headless, in a data folder of its own.
class GiftRatesRunTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id and the test name keep test programs running side by side out of each
        // other's folders; remove_all clears what an earlier process with the same id may have
        // left.
        m_folder = (fs::temp_directory_path() /
                    ("zestrel-giftrates-" + std::to_string(::getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
        // A player past the first-time guides, so nothing but the moment's roll opens a dialog.
        ASSERT_EQ(run(std::string(ZESTREL_BINARY) + " profile --data-dir " + m_folder +
                      " --set bIsFirstPlayer=true --set bIsFirstWheel=true --set bIsFirstPlayer_map=true"
                      " --set bIsFirstPlayer_challenge_process=0 >/dev/null"),
                  0);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    static int run(const std::string& command)
    {
        // system() returns a wait status, not an exit code, so it has to be unpacked before a test
        // can compare it with 0 or 2. An end that was not a normal exit becomes -1.
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Runs the program for a fixed 1.5 seconds and has it dump its scene tree for offeredBag().
    // The shell empties game.log at the start of each run, so log() tells of the latest run alone
    // and must be read before the next one.
    int game(const std::string& options, int seed = 3)
    {
        return run(std::string(ZESTREL_BINARY) + " --headless --backend none --res-root " + ZESTREL_RES_ROOT +
                   " --data-dir " + m_folder + " --seed " + std::to_string(seed) + " --run-for 1.5 --dump-tree " +
                   m_folder + "/tree.json " + options + " 2>" + m_folder + "/game.log");
    }
    std::string writeRates(const std::string& text) const
    {
        // The path is the same on every call and the old text is overwritten, so a test can change
        // the rates between runs and keep the option it already built. The temporary stream closes
        // at the end of its statement, so the text is on disk before the game starts.
        const std::string path = m_folder + "/rates.txt";
        std::ofstream(path) << text;
        return path;
    }
    std::string log() const { return readFile(m_folder + "/game.log"); }

    // The bag type shown by the gift dialog over the screen of screenTag at the end of the run
    // ("gift0".."gift2" visible), or -1 when no gift dialog is open there.
    int offeredBag(int screenTag) const
    {
        rapidjson::Document doc;
        doc.Parse(readFile(m_folder + "/tree.json").c_str());
        // A missing or broken dump gives -2, apart from the -1 for no dialog, so a run that wrote
        // no tree is not taken for one without an offer. A missing file reads as empty text, which
        // is a parse error too.
        if (doc.HasParseError() || !doc.HasMember("tree"))
            return -2;
        for (const auto& screen : doc["tree"]["children"].GetArray()) {
            if (screen["tag"].GetInt() != screenTag)
                continue;
            for (const auto& dialog : screen["children"].GetArray()) {
                // A gift dialog is recognised by two things together: z-order 10 on the screen and
                // a node named btn_lingqu somewhere inside it. Other children of the screen are
                // passed over.
                if (dialog["zorder"].GetInt() != 10 || !find(dialog, "btn_lingqu"))
                    continue;
                for (int bag = 0; bag < 3; ++bag)
                    if (const rapidjson::Value* picture = find(dialog, ("gift" + std::to_string(bag)).c_str()))
                        if ((*picture)["visible"].GetBool())
                            return bag;
            }
        }
        return -1;
    }
    // Searches depth first, beginning with the node itself, and returns the first match or
    // nullptr. The result points into the parsed document, so it is valid only while that document
    // lives.
    static const rapidjson::Value* find(const rapidjson::Value& node, const char* name)
    {
        if (std::string(node["name"].GetString()) == name)
            return &node;
        for (const auto& child : node["children"].GetArray())
            if (const rapidjson::Value* found = find(child, name))
                return found;
        return nullptr;
    }

    std::string m_folder;
};

TEST_F(GiftRatesRunTest, ARateFileDecidesTheOfferWhenTheMapOpens)
{
    // A chance of 100 for type 1 and 0 for the others leaves the roll one possible result, so the
    // check on bag 1 does not depend on the seed.
    const std::string rates = writeRates("# the map always offers the first paid bag\n1 0 100 0\n");
    ASSERT_EQ(game("--open map --host-gift-rates " + rates), 0) << log();
    EXPECT_EQ(offeredBag(12), 1) << log();
    EXPECT_NE(log().find("__giftAddLayerType =========1"), std::string::npos) << log();

    // The same moment with the chances at nothing, and with no table sent at all.
    writeRates("1 0 0 0\n");
    ASSERT_EQ(game("--open map --host-gift-rates " + rates), 0) << log();
    EXPECT_EQ(offeredBag(12), -1) << log();
    // These rates would make an offer certain, but the next run passes "off" and not this file, so
    // no dialog may open.
    writeRates("1 100 100 100\n");
    ASSERT_EQ(game("--open map --host-gift-rates off"), 0) << log();
    EXPECT_EQ(offeredBag(12), -1) << log();
    EXPECT_NE(log().find("DesktopHost: no gift-bag rates sent"), std::string::npos) << log();
}

// Without the option a player meets offers: the title's opening roll (once per run) shows a bag
// in some of a few runs.
TEST_F(GiftRatesRunTest, TheStandardTableOffersBagsWhenTheTitleOpens)
{
    int offers = 0;
    // Any single run may end without an offer, so only the total over six seeds has to be above 0.
    // The check for at least -1 inside the loop catches a run whose tree could not be read.
    for (int seed = 1; seed <= 6; ++seed) {
        ASSERT_EQ(game("--open title", seed), 0) << log();
        EXPECT_NE(log().find("DesktopHost: gift-bag rates sent"), std::string::npos) << log();
        const int bag = offeredBag(10);
        EXPECT_GE(bag, -1) << log();
        if (bag >= 0)
            ++offers;
    }
    EXPECT_GT(offers, 0);
}

TEST_F(GiftRatesRunTest, ABadRateFileStopsTheLaunchWithTheLineAtFault)
{
    // The first row is valid and the second is one chance short. The launch must end with exit
    // code 2, and the parser's message must follow the path of the file.
    const std::string rates = writeRates("1 0 100 0\n2 0 100\n");
    EXPECT_EQ(game("--open map --host-gift-rates " + rates), 2);
    EXPECT_NE(log().find(rates + ": line 2: a where-code and three chances are needed"), std::string::npos) << log();
}

}  // namespace
