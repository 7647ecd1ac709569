#include "GameRun.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <unistd.h>

#include "BoardCommand.h"
#include "Data/NameCheck.h"
#include "Data/Session.h"
#include "DesktopHostCalls.h"
#include "AppIdentity.h"
#include "GameApp.h"
#include "Host/HostBridge.h"
#include "InputScript.h"
#include "LaunchDialogs.h"
#include "LaunchOptions.h"
#include "PlayRecorder.h"
#include "PlayReplayer.h"
#include "ProfileCommand.h"
#include "ScreenshotSchedule.h"
#include "TreeDump.h"
#include "Scene/PlayLauncher.h"
#include "Tools/AutoPlayer.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace {

// The desktop program checks names with a service started beside it (build/zestrel-names).
constexpr const char* kLocalNameService = "http://127.0.0.1:8787";

// The folder of the running program: a build keeps its res/ beside the binary.
std::string programFolder()
{
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : exe.parent_path().string();
}

// Log, resource root and data folder: what the run's files need, before anything reads the store.
bool prepareFolders(const LaunchOptions& options)
{
    ze::Log::setLevel(options.logLevel);
    if (!options.logFile.empty() && !ze::Log::setFile(options.logFile)) {
        std::fprintf(stderr, "zestrel: cannot write the log file %s\n", options.logFile.c_str());
        return false;
    }
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot(options.resRoot.empty() ? programFolder() : options.resRoot);
    if (!options.dataDir.empty()) {
        // Made absolute once: a relative name under it would be looked up in the resource folders.
        std::error_code ec;
        const std::string dataDir = std::filesystem::absolute(options.dataDir, ec).lexically_normal().string();
        if (ec || !ze::FileUtils::createDirectories(dataDir)) {
            std::fprintf(stderr, "zestrel: cannot use the data folder %s\n", options.dataDir.c_str());
            return false;
        }
        files->setWritablePath(dataDir);
    }
    return true;
}

// Random generators, the clock and the name check (which reads the store).
void prepareRun(const LaunchOptions& options)
{
    if (options.hasSeed) {
        ze::Random::setSource(std::make_unique<ze::SeededRandom>(static_cast<uint64_t>(options.seed)));
        ze::CRandom::setFixedSeed(options.seed);
    } else {
        ze::CRandom::seed(static_cast<long>(ze::Clock::now()));
    }
    if (options.hasNow)
        ze::Clock::setSource(std::make_unique<ze::ManualClock>(options.now));
    NameCheck::configure(options.namesUrl, kLocalNameService);
}

// A record is a few hundred kilobytes for minutes of play; anything far past that is no record.
constexpr uintmax_t kMaxRecordBytes = 64u << 20;

// The options of a replay: what the run plays from the record, where it goes (data folder, log,
// dumps, screenshots, back-end) from the command line. False after saying why the record cannot
// be played.
bool loadReplay(const LaunchOptions& given, LaunchOptions& out, PlayRecord& record)
{
    const std::string& path = given.replayFile;
    std::string problem;
    std::error_code ec;
    std::string text;
    if (!std::filesystem::is_regular_file(path, ec)) {
        problem = "no such file (or not a regular file)";
    } else if (std::filesystem::file_size(path, ec) > kMaxRecordBytes || ec) {
        problem = "too large to be a record";
    } else {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        text = bytes.str();
        if (!in)
            problem = "cannot be read";
    }
    if (problem.empty() && PlayRecord::fromJson(text, record, problem)) {
        std::vector<std::string> args{"zestrel", "--headless"};
        args.insert(args.end(), record.launch.begin(), record.launch.end());
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        std::string error;
        out = LaunchOptions();
        if (LaunchOptions::parse(static_cast<int>(argv.size()), argv.data(), out, error) &&
            out.recordFile.empty() && out.replayFile.empty() && !out.autoplay && out.scriptFile.empty()) {
            out.hasSeed = out.hasNow = true;
            out.seed = record.seed;
            out.now = record.clock;
            out.replayFile = path;
            out.dataDir = given.dataDir;
            out.dumpTree = given.dumpTree;
            out.logFile = given.logFile;
            out.logLevel = given.logLevel;
            out.screenshots = given.screenshots;
            out.printScreenshots = given.printScreenshots;
            out.resRoot = given.resRoot;
            if (given.backendGiven)
                out.backend = given.backend;
            return true;
        }
        problem = "\"launch\" holds options a replay cannot use" + (error.empty() ? std::string() : ": " + error);
    }
    std::fprintf(stderr, "zestrel: replay %s: %s\n", path.c_str(), problem.c_str());
    return false;
}

// How a replay ended against its record: one log line for each difference; true when none.
bool endedAsRecorded(const PlayRecord& record, const PlayReplayer& replayer, int score, std::optional<unsigned> crc)
{
    bool same = true;
    const auto differs = [&same](const std::string& what) {
        ze::log("replay: the play differs from the record: %s", what.c_str());
        same = false;
    };
    if (replayer.frames() != record.frames)
        differs(std::to_string(replayer.frames()) + " frames, recorded " + std::to_string(record.frames));
    if (replayer.undelivered() > 0)
        differs(std::to_string(replayer.undelivered()) + " of " + std::to_string(record.inputs.size()) +
                " inputs found no frame to go in");
    if (score != record.endScore)
        differs("score " + std::to_string(score) + ", recorded " + std::to_string(record.endScore));
    if (crc != record.endProfileCrc)
        differs("the saved profile is not the recorded one");
    if (same)
        ze::log("replay: the play ended as recorded (%d frames, %zu inputs, score %d)", record.frames,
                record.inputs.size(), score);
    return same;
}

int runGame(LaunchOptions options)
{
    PlayRecord replayRecord;
    if (!options.replayFile.empty() && !loadReplay(LaunchOptions(options), options, replayRecord))
        return 2;
    std::unique_ptr<PlayRecorder> recorder;
    if (!options.recordFile.empty()) {
        // A recorded run is seeded and its calendar clock goes by game time, so a replay is the same run.
        const double wallNow = ze::Clock::now();
        if (!options.hasSeed)
            options.seed = static_cast<long>(wallNow);
        if (!options.hasNow)
            options.now = std::floor(wallNow);
        options.hasSeed = options.hasNow = true;
        recorder = std::make_unique<PlayRecorder>();
        // Said now rather than after the whole run.
        if (!recorder->canWrite(options.recordFile)) {
            std::fprintf(stderr, "zestrel: cannot write the record %s\n", options.recordFile.c_str());
            return 2;
        }
    }
    if (!prepareFolders(options))
        return 2;
    const std::string dataDir = ze::FileUtils::getInstance()->getWritablePath();
    if (recorder) {
        PlayRecord& record = recorder->record();
        record.seed = options.seed;
        record.clock = options.now;
        record.launch = options.playArguments();
        record.captureFolder(dataDir);
    }
    std::unique_ptr<PlayReplayer> replayer;
    if (!options.replayFile.empty()) {
        std::string error;
        if (!replayRecord.restoreFolder(dataDir, error)) {
            std::fprintf(stderr, "zestrel: replay %s: %s\n", options.replayFile.c_str(), error.c_str());
            return 2;
        }
        replayer = std::make_unique<PlayReplayer>(replayRecord.inputs);
    }
    prepareRun(options);

    std::unique_ptr<ScriptPlayer> script;
    if (!options.scriptFile.empty()) {
        // A name on the command line is the shell's: relative to the working folder, not to res/.
        std::error_code ec;
        const std::string scriptPath = std::filesystem::absolute(options.scriptFile, ec).string();
        std::string text = ze::FileUtils::getInstance()->getStringFromFile(scriptPath);
        InputScript parsed;
        std::string error;
        if (text.empty() && !ze::FileUtils::getInstance()->isFileExist(scriptPath)) {
            std::fprintf(stderr, "zestrel: cannot read the script %s\n", options.scriptFile.c_str());
            return 2;
        }
        if (!InputScript::parse(text, parsed, error)) {
            std::fprintf(stderr, "zestrel: %s: %s\n", options.scriptFile.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(parsed));
    }

    DesktopHostCalls::GiftRates giftRates;
    std::string ratesError;
    if (!DesktopHostCalls::chooseGiftRates(options.hostGiftRates, giftRates, ratesError)) {
        std::fprintf(stderr, "zestrel: %s\n", ratesError.c_str());
        return 2;
    }

    // A headless run has nobody to listen: mix into the silent driver unless told otherwise, and
    // keep the channels in game time, which runs faster or slower than the device's.
    ze::AudioEngine* audio = ze::AudioEngine::getInstance();
    if (options.headless) {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        audio->useGameTime();
    }

    ze::Director* director = ze::Director::getInstance();
    if (options.headless || options.backend != ze::Backend::Window) {
        ze::GLView* view = ze::GLView::create(options.backend, "Zestrel", options.frame);
        if (!view) {
            std::fprintf(stderr, "zestrel: the %s backend could not start\n",
                         options.backend == ze::Backend::Offscreen ? "offscreen" : "none");
            return 1;
        }
        director->setOpenGLView(view);
    }

    ScreenshotSchedule shots(options.screenshots, options.printScreenshots, options.runFor);
    // Nobody sees a headless run's frames: only those a screenshot reads are drawn.
    shots.setDrawingOnDemand(options.headless && !options.drawEveryFrame);
    GameApp app;
    if (options.play != LaunchOptions::Play::None)
        app.setFirstPlay(options.play == LaunchOptions::Play::Level ? PlayRequest::Level : PlayRequest::Challenge,
                         options.playNumber);
    const int firstScreen = options.play != LaunchOptions::Play::None ? ScreenTag::Play
                            : options.open == "map"                  ? ScreenTag::Map
                            : options.open == "challenge"            ? ScreenTag::Challenge
                                                                     : ScreenTag::Title;
    app.setLaunchScreen(firstScreen);
    if (!options.dialogs.empty()) {
        app.setFirstScreenOpened([dialogs = options.dialogs, firstScreen](ze::Layer* screen) {
            if (screen)
                openLaunchDialogs(screen, firstScreen, dialogs);
        });
    }
    ze::Application::RunOptions run;
    run.fixedStep = options.headless;
    // A fixed-step run is repeatable only if every reply (the name check) lands on the same frame.
    ze::HttpClient::getInstance()->setWaitForReplies(run.fixedStep);
    run.runForSeconds = options.runFor;
    run.beforeFrame = [&](double gameTime) {
        audio->setGameTime(gameTime);
        if (script)
            script->deliverUntil(gameTime);
        shots.beforeFrame(gameTime);
        if (replayer)
            replayer->beforeFrame();
        if (recorder)
            recorder->beforeSimulation();
    };
    run.afterFrame = [&](double gameTime) {
        shots.afterFrame(gameTime);
        if (recorder)
            recorder->frameDone();
        if (replayer)
            replayer->frameDone();
    };
    if (options.autoplay)
        startAutoPlayer(static_cast<uint64_t>(options.hasSeed ? options.seed : static_cast<long>(ze::Clock::now())));
    if (recorder)
        recorder->start();
    if (replayer)
        replayer->start(director->getScheduler());
    // The host's payment timers live on the director's scheduler: it goes before the director.
    auto host = std::make_unique<DesktopHostCalls>(
        DesktopHostCalls::chooseAnswer(options.hostPay, *ze::UserDefault::getInstance()), director->getScheduler());
    ze::log("DesktopHost: payments answer %s", host->answer().describe().c_str());
    HostBridge::instance().setCalls(host.get());
    DesktopHostCalls::sendGiftRates(giftRates);
    int status = app.run(run);
    HostBridge::instance().stop();
    HostBridge::instance().setCalls(nullptr);
    host.reset();
    NameCheck::shutDown();
    const int score = static_cast<int>(session().curScore);
    if (recorder && !recorder->finish(options.recordFile, score, dataDir))
        status = status ? status : 1;
    if (replayer && !endedAsRecorded(replayRecord, *replayer, score, PlayRecord::profileCrc(dataDir)))
        status = status ? status : 1;
    replayer.reset();  // before the director: it is on the director's scheduler
    shots.finish();

    if (!options.dumpTree.empty()) {
        ze::GLView* view = director->getOpenGLView();
        ze::Size frame = view ? view->getFrameSize() : options.frame;
        if (!writeTreeDump(options.dumpTree, director->getRunningScene(), frame, director->getWinSize())) {
            std::fprintf(stderr, "zestrel: cannot write the tree dump %s\n", options.dumpTree.c_str());
            status = status ? status : 1;
        }
    }
    // Joins the sound decoder's worker, which may still be on the catalogue of a short run, and
    // lets go of the director's scheduler before the director goes.
    ze::AudioEngine::destroyInstance();
    ze::Director::destroyInstance();
    if (status == 0 && shots.failed())
        status = 1;
    return status;
}

}  // namespace

int runZestrel(int argc, char** argv)
{
    AppIdentity::apply();
    if (argc > 1 && std::strcmp(argv[1], "profile") == 0)
        return runProfileCommand(argc - 1, argv + 1);
    if (argc > 1 && std::strcmp(argv[1], "board") == 0)
        return runBoardCommand(argc - 1, argv + 1);
    LaunchOptions options;
    std::string error;
    if (!LaunchOptions::parse(argc, argv, options, error)) {
        std::fprintf(stderr, "zestrel: %s\n%s", error.c_str(), LaunchOptions::usage());
        return 2;
    }
    if (options.help) {
        std::fputs(LaunchOptions::usage(), stdout);
        return 0;
    }
    return runGame(options);
}
