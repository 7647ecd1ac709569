#include "GameRun.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "BoardCommand.h"
#include "Data/NameCheck.h"
#include "DesktopHostCalls.h"
#include "GameApp.h"
#include "Host/HostBridge.h"
#include "InputScript.h"
#include "LaunchDialogs.h"
#include "LaunchOptions.h"
#include "ProfileCommand.h"
#include "ScreenshotSchedule.h"
#include "TreeDump.h"
#include "Scene/PlayLauncher.h"
#include "Tools/AutoPlayer.h"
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

bool prepare(const LaunchOptions& options)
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
    if (options.hasSeed) {
        ze::Random::setSource(std::make_unique<ze::SeededRandom>(static_cast<uint64_t>(options.seed)));
        ze::CRandom::setFixedSeed(options.seed);
    } else {
        ze::CRandom::seed(static_cast<long>(ze::Clock::now()));
    }
    if (options.hasNow)
        ze::Clock::setSource(std::make_unique<ze::ManualClock>(options.now));
    NameCheck::configure(options.namesUrl, kLocalNameService);
    return true;
}

int runGame(const LaunchOptions& options)
{
    if (!prepare(options))
        return 2;

    std::unique_ptr<ScriptPlayer> script;
    if (!options.scriptFile.empty()) {
        std::string text = ze::FileUtils::getInstance()->getStringFromFile(options.scriptFile);
        InputScript parsed;
        std::string error;
        if (text.empty() && !ze::FileUtils::getInstance()->isFileExist(options.scriptFile)) {
            std::fprintf(stderr, "zestrel: cannot read the script %s\n", options.scriptFile.c_str());
            return 2;
        }
        if (!InputScript::parse(text, parsed, error)) {
            std::fprintf(stderr, "zestrel: %s: %s\n", options.scriptFile.c_str(), error.c_str());
            return 2;
        }
        script = std::make_unique<ScriptPlayer>(std::move(parsed));
    }

    // A headless run has nobody to listen: mix into the silent driver unless told otherwise.
    if (options.headless)
        setenv("SDL_AUDIODRIVER", "dummy", 0);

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
    run.runForSeconds = options.runFor;
    run.beforeFrame = [&](double gameTime) {
        if (script)
            script->deliverUntil(gameTime);
        // Game time outruns the clock in a headless run: the network answers on the next frame.
        if (options.headless)
            ze::HttpClient::waitForAnswers();
        shots.beforeFrame(gameTime);
    };
    run.afterFrame = [&](double gameTime) { shots.afterFrame(gameTime); };
    if (options.autoplay)
        startAutoPlayer();
    // The host's payment timers live on the director's scheduler: it goes before the director.
    auto host = std::make_unique<DesktopHostCalls>(
        DesktopHostCalls::chooseAnswer(options.hostPay, *ze::UserDefault::getInstance()), director->getScheduler());
    ze::log("DesktopHost: payments answer %s", host->answer().describe().c_str());
    HostBridge::instance().setCalls(host.get());
    int status = app.run(run);
    HostBridge::instance().stop();
    HostBridge::instance().setCalls(nullptr);
    host.reset();
    NameCheck::shutDown();
    shots.finish();

    if (!options.dumpTree.empty()) {
        ze::GLView* view = director->getOpenGLView();
        ze::Size frame = view ? view->getFrameSize() : options.frame;
        if (!writeTreeDump(options.dumpTree, director->getRunningScene(), frame, director->getWinSize())) {
            std::fprintf(stderr, "zestrel: cannot write the tree dump %s\n", options.dumpTree.c_str());
            status = status ? status : 1;
        }
    }
    ze::Director::destroyInstance();
    if (status == 0 && shots.failed())
        status = 1;
    return status;
}

}  // namespace

int runZestrel(int argc, char** argv)
{
    GameApp::nameApplication();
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
