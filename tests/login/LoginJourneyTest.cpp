/*
 * Launches the game binary as a child process beside a live name service and judges the runs by
 * what they leave behind: log, node tree, saved profile, screenshots and the service's database.
 * The fixture starts the service and turns its port into a command-line option; a GameRun writes
 * the taps to a script, launches the game and loads the output. Launching one GameRun again
 * continues the same player, while another name starts a new one. The log and tree strings hold
 * the latest launch, and saved the latest profile command.
 */
#include <gtest/gtest.h>

#include "../support/ReadFile.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sqlite3.h>

#include "ServiceProcess.h"
#include "TempDir.h"
#include "engine/render/Image.h"

namespace fs = std::filesystem;

namespace {

std::string shotFolder()
{
    const std::string folder = std::string(ZESTREL_RES_ROOT) + "/screenshots/login";
    fs::create_directories(folder);
    return folder;
}

// A design point of the 540 × 960 layouts on a screen of height: the title fits its layout
// there scaled about the bottom centre.
std::string at(float x, float y, int height)
{
    // At height 720 the scale is 0.75, so the design point (124, 625) becomes 270 - 146 * 0.75 =
    // 160.5 and 625 * 0.75 = 468.75, giving "160.5 468.75". At 960 the point is unchanged.
    const float s = height / 960.0f;
    char text[48];
    std::snprintf(text, sizeof text, "%g %g", 270 + (x - 270) * s, y * s);
    return text;
}

struct Tap {
    double time;
    float x, y;
};

// One run of the game binary on a data folder of its own.
class GameRun {
public:
    explicit GameRun(const TempDir& folder, const std::string& name) : m_base(folder.path(name))
    {
        // This makes the base folder too, which run() and profile() need: writing input.txt or
        // redirecting to a file does not create folders.
        fs::create_directories(m_base + "/data");
    }

    // Returns the raw status of std::system, where 0 means the game exited with code 0. The input,
    // log and tree files are overwritten by the next launch; the data folder is kept, and that is
    // what carries a player over.
    int run(const std::string& options, double seconds, const std::vector<Tap>& taps = {}, int height = 960)
    {
        std::string script;
        for (const Tap& tap : taps)
            script += "at " + std::to_string(tap.time) + " tap " + at(tap.x, tap.y, height) + "\n";
        // The temporary stream is closed at the end of this statement, so the script is on disk
        // before the game starts.
        std::ofstream(m_base + "/input.txt") << script;
        const std::string command = std::string(ZESTREL_BINARY) + " --headless --host-gift-rates off --frame 540x" + std::to_string(height) +
                                    " --run-for " + std::to_string(seconds) + " --data-dir " + m_base + "/data" +
                                    " --dump-tree " + m_base + "/tree.json --script " + m_base + "/input.txt " + options +
                                    " > " + m_base + "/log.txt 2>&1";
        const int status = std::system(command.c_str());
        log = readFile(m_base + "/log.txt");
        tree = readFile(m_base + "/tree.json");
        return status;
    }

    int profile(const std::string& options)
    {
        const std::string command = std::string(ZESTREL_BINARY) + " profile --data-dir " + m_base + "/data " + options +
                                    " > " + m_base + "/profile.json 2>&1";
        const int status = std::system(command.c_str());
        saved = readFile(m_base + "/profile.json");
        return status;
    }

    // The saved profile's string value of key.
    std::string savedString(const std::string& key)
    {
        profile("");
        // The marker includes the opening quote, so it matches string values and passes over
        // booleans such as "bIsSound": false. The value runs to the next quote, and a key that is
        // not found gives an empty string.
        const std::string marker = "\"" + key + "\": \"";
        const size_t start = saved.find(marker);
        if (start == std::string::npos)
            return {};
        const size_t from = start + marker.size();
        return saved.substr(from, saved.find('"', from) - from);
    }

    std::string log, tree, saved;

private:
    std::string m_base;
};

// True when exactly one row holds the name: a missing row gives a count of 0 and a repeated one 2,
// and both are false. The read-only open does not create a missing database, so that case is false
// as well.
bool nameStored(const std::string& db, const std::string& name)
{
    sqlite3* handle = nullptr;
    bool found = false;
    if (sqlite3_open_v2(db.c_str(), &handle, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(handle, "SELECT count(*) FROM names WHERE name = ?1", -1, &query, nullptr);
        sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) == 1;
        sqlite3_finalize(query);
    }
    sqlite3_close(handle);
    return found;
}

bool drawnName(const std::string& name)
{
    if (name.size() < 8 || name.size() > 12)
        return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            return false;
    return true;
}

std::array<int, 3> pixel(const ze::Image& image, float x, float y)
{
    // Design y counts from the bottom and image rows from the top, so y 872 in a picture 960 high
    // reads row 960 - 1 - 872 = 87. The point is not scaled, so callers pass pictures of the full
    // 960 height.
    const uint32_t p = image.getPixelRGBA(static_cast<int>(x), image.getHeight() - 1 - static_cast<int>(y));
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255)};
}

// The first login, as a player works it: the guide's backdrop, the dice, "sure".
const std::vector<Tap> kFirstLogin{{5.0, 270, 900}, {5.5, 124, 625}, {6.5, 270, 232}};

class LoginJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Port 0 lets the system choose a free port, so runs side by side do not collide;
        // waitForPort() then tells which one it was.
        service = std::make_unique<ServiceProcess>(std::vector<std::string>{"--port", "0", "--db", folder.path("names.db")},
                                                   folder.path("service.log"));
        const int port = service->waitForPort();
        ASSERT_GT(port, 0);
        url = "--names-url http://127.0.0.1:" + std::to_string(port);
    }

    // Declared before the service so that it is destroyed after it: the database and the service's
    // log lie in this folder.
    TempDir folder;
    std::unique_ptr<ServiceProcess> service;
    std::string url;
};

}  // namespace

TEST_F(LoginJourney, ANewPlayerDrawsANameTheServiceClaimsAndGoesOnToTheWheelGuide)
{
    for (int height : {960, 720}) {
        SCOPED_TRACE(height);
        GameRun game(folder, "new" + std::to_string(height));
        // The pictures fall between the taps of kFirstLogin: 4.8 is just before the guide is
        // tapped away at 5.0, and 6.3 is after the dice at 5.5 but before "sure" at 6.5.
        const std::string shots = shotFolder() + "/firstlogin_" + std::to_string(height);
        // A seed of its own per run: the same seed would draw the name the last run claimed.
        ASSERT_EQ(game.run(url + " --seed " + std::to_string(height) + " --screenshot 4.8=" + shots + "_guide.png --screenshot 6.3=" + shots + "_name.png",
                           9, kFirstLogin, height),
                  0)
            << game.log;
        const std::string name = game.savedString("strUserName");
        EXPECT_TRUE(drawnName(name)) << name;
        EXPECT_TRUE(nameStored(folder.path("names.db"), name)) << name;
        EXPECT_NE(game.log.find("GET test1 completed\n"), std::string::npos);
        EXPECT_NE(game.log.find("Http Test, dump data: 0\n"), std::string::npos);
        // The dialog is gone and the title's wheel guide is up.
        EXPECT_EQ(game.tree.find("\"Panel_bg_k1\""), std::string::npos);
        EXPECT_EQ(game.tree.find("\"text_info\""), std::string::npos);
        EXPECT_NE(game.tree.find("\"Panel_color\""), std::string::npos) << "the wheel guide";
        EXPECT_TRUE(fs::exists(shots + "_guide.png"));
        EXPECT_TRUE(fs::exists(shots + "_name.png"));
    }
}

TEST_F(LoginJourney, ANameAlreadyTakenIsRefusedWithTheMessageAndTheDialogStays)
{
    GameRun first(folder, "first");
    ASSERT_EQ(first.run(url + " --seed 21", 8, kFirstLogin), 0) << first.log;
    const std::string taken = first.savedString("strUserName");
    // The name must really be taken by now, or the second run would prove nothing.
    ASSERT_TRUE(nameStored(folder.path("names.db"), taken));

    // The same seed on a new profile draws the same name.
    GameRun second(folder, "second");
    const std::string shot = shotFolder() + "/firstlogin_taken.png";
    ASSERT_EQ(second.run(url + " --seed 21 --screenshot 7.4=" + shot, 8, kFirstLogin), 0) << second.log;
    EXPECT_NE(second.log.find("Http Test, dump data: 1\n"), std::string::npos);
    EXPECT_NE(second.savedString("strUserName"), taken);
    EXPECT_NE(second.tree.find("\"text_info\""), std::string::npos) << "the dialog waits for another roll";
    EXPECT_EQ(second.tree.find("\"Panel_color\""), std::string::npos);
    ze::Image image;
    ASSERT_TRUE(image.initWithImageFile(shot));
    const auto message = pixel(image, 30, 872);  // the dark strip behind the message
    EXPECT_LT(message[0] + message[1] + message[2], 3 * 110);
}

TEST_F(LoginJourney, AGameClosedDuringTheFirstLoginOffersItAgainUntilANameIsIn)
{
    GameRun game(folder, "closed");
    // No taps are scripted and the run ends after two seconds, so the login is left open and
    // unanswered.
    ASSERT_EQ(game.run(url + " --seed 33", 2), 0) << game.log;
    ASSERT_NE(game.tree.find("\"Panel_bg_k1\""), std::string::npos) << "a new player's first login";
    EXPECT_EQ(game.savedString("strUserName"), "helloGirl");

    ASSERT_EQ(game.run(url + " --seed 34", 2), 0) << game.log;
    EXPECT_NE(game.tree.find("\"Panel_bg_k1\""), std::string::npos) << "the next launch opens it again";

    ASSERT_EQ(game.run(url + " --seed 35", 9, kFirstLogin), 0) << game.log;
    const std::string name = game.savedString("strUserName");
    ASSERT_TRUE(drawnName(name)) << name;
    EXPECT_NE(game.tree.find("\"Panel_color\""), std::string::npos) << "the wheel guide";

    // Closed on the wheel guide, before the first turn: the name is in, the dialog stays away.
    ASSERT_EQ(game.run(url + " --seed 36", 3), 0) << game.log;
    EXPECT_EQ(game.tree.find("\"Panel_bg_k1\""), std::string::npos);
    EXPECT_EQ(game.savedString("strUserName"), name);
}

// No script taps are given: --autoplay alone has to get through the guide, the dice and the
// confirmation.
TEST_F(LoginJourney, TheBotTakesTheFirstLogin)
{
    // Longer runs until the name is in, so the bot has gone no further than the title's guide.
    std::string name;
    for (double seconds = 5; seconds <= 12 && !drawnName(name); seconds += 0.5) {
        GameRun game(folder, "bot" + std::to_string(seconds));  // a new player each time
        ASSERT_EQ(game.run(url + " --autoplay", seconds), 0) << game.log;
        name = game.savedString("strUserName");
    }
    EXPECT_TRUE(drawnName(name)) << name;
    EXPECT_TRUE(nameStored(folder.path("names.db"), name));
}

TEST_F(LoginJourney, TheSettingsShowTheirSwitchesTheInformationAndThePropsIntroduction)
{
    for (int height : {960, 720}) {
        SCOPED_TRACE(height);
        GameRun game(folder, "settings" + std::to_string(height));
        // The profile is filled before the first launch, so the title opens for a player who
        // already has a name. bIsSound is not set, so the first picture also relies on its
        // starting value being on.
        ASSERT_EQ(game.profile("--set bIsFirstPlayer=true --set strUserName=Kiwi42x --set sUserHead=3 --set bIsMusic=false"), 0)
            << game.saved;
        const std::string shots = shotFolder() + "/settings_" + std::to_string(height);
        // Each picture follows the tap it shows: 6.5 the opened dialog, 8.2 both switches, 9.2 the
        // information and 10.8 the props.
        const std::vector<Tap> taps{{5.0, 482, 830},  // the title's settings button
                                    {7.0, 360, 565}, {7.3, 360, 465},  // sound off, music on
                                    {8.5, 150, 300},  // information
                                    {9.5, 270, 120},  // away again
                                    {10.0, 390, 300}};  // props
        ASSERT_EQ(game.run(" --screenshot 6.5=" + shots + "_open.png --screenshot 8.2=" + shots + "_switched.png" +
                               " --screenshot 9.2=" + shots + "_information.png --screenshot 10.8=" + shots + "_props.png",
                           11, taps, height),
                  0)
            << game.log;
        // saved still holds the output of the --set call, so it has to be read again after the
        // game has run.
        game.profile("");
        EXPECT_NE(game.saved.find("\"bIsSound\": false"), std::string::npos);
        EXPECT_NE(game.saved.find("\"bIsMusic\": true"), std::string::npos);
        EXPECT_NE(game.log.find("name = Kiwi42x"), std::string::npos);
        EXPECT_NE(game.tree.find("\"intro11\""), std::string::npos) << "the props introduction is up";
        if (height != 960)
            continue;
        // Each track shows its state: green while on, grey while off.
        struct Look {
            std::string shot;
            bool soundOn, musicOn;
        };
        for (const Look& look : {Look{shots + "_open.png", true, false}, Look{shots + "_switched.png", false, true}}) {
            ze::Image image;
            ASSERT_TRUE(image.initWithImageFile(look.shot));
            for (auto [y, on] : {std::pair{585.0f, look.soundOn}, std::pair{485.0f, look.musicOn}}) {
                const auto c = pixel(image, 340, y);
                // On means green exceeds red by more than 40. For instance 90, 180, 60 gives 180 >
                // 130, on; grey 120, 120, 120 fails 120 > 160, off. Comparing the result with on
                // checks both directions.
                EXPECT_EQ(c[1] > c[0] + 40, on) << look.shot << " at y " << y << ": " << c[0] << "," << c[1] << "," << c[2];
            }
        }
    }
}
