#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/math/Size.h"
#include "engine/platform/GLView.h"

// The command line of a game run (not of the subcommands).
struct LaunchOptions {
    bool headless = false;
    ze::Backend backend = ze::Backend::Window;
    ze::Size frame{540, 960};
    double runFor = 0;        // seconds of game time; 0 = until quit (headless default below)
    std::string dataDir;
    bool hasSeed = false;
    long seed = 0;
    bool hasNow = false;
    double now = 0;           // seconds since the epoch, from --now
    std::string scriptFile;
    std::vector<std::pair<double, std::string>> screenshots;  // game time → PNG path
    bool printScreenshots = false;
    bool drawEveryFrame = false;  // headless: also the frames no screenshot reads
    std::string dumpTree;
    std::string logFile;
    ze::LogLevel logLevel = ze::LogLevel::Info;  // --log-level, --verbose
    std::string resRoot;
    bool help = false;
    // --play level=N | challenge=T: the first screen is that play, armed as the map or the
    // challenge screen would arm it. Without it the game starts at the loading screen.
    enum class Play { None, Level, Challenge } play = Play::None;
    int playNumber = 0;
    // --open title|map|challenge: the screen the launch opens once it has loaded.
    std::string open;
    // --dialog K[=ARG]: layer-factory dialogs of kind K put over the first screen, in order.
    std::vector<std::pair<int, int>> dialogs;
    bool autoplay = false;
    // --host-pay: the desktop host's payment answer; empty = the store's setting.
    std::string hostPay;
    // --host-gift-rates: "off" or a rate file; empty = the desktop host's standard gift-bag rates.
    std::string hostGiftRates;
    // --names-url: the name-check service for this run; empty = the store's setting or the default.
    std::string namesUrl;
    bool backendGiven = false;
    // --record FILE: write what the run depends on and every input to FILE (PlayRecord.h).
    std::string recordFile;
    // --replay FILE: play a record again; what it plays comes from the record, not the command line.
    std::string replayFile;

    // The options that choose what a run plays and on what device, as a command line gives them
    // (a record keeps them; the seed, the clock and the inputs are kept apart).
    std::vector<std::string> playArguments() const;

    // False with a message when the arguments are malformed.
    static bool parse(int argc, char** argv, LaunchOptions& out, std::string& error);
    static const char* usage();
};
