// The game in a browser page: the page's host. It reads the page's switches (?autoplay,
// ?level=N, ?challenge=T, ?seed=N), points the engine at the packed resources and at the data
// folder the page keeps on IndexedDB, and launches the game; the page's frame callbacks run it.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "AppIdentity.h"
#include "GameApp.h"
#include "Scene/PlayLauncher.h"
#include "Scene/SceneChange.h"
#include "Tools/AutoPlayer.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/files/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"

namespace {

// The page mounts this folder on IndexedDB and loads it before main (see page.js).
constexpr const char* kDataFolder = "/data";

// clang-format off
EM_JS(char*, pageSwitch, (const char* name), {
    var value = new URLSearchParams(window.location.search).get(UTF8ToString(name));
    if (value === null) return 0;
    var size = lengthBytesUTF8(value) + 1, text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});
EM_JS(void, reportFrame, (double gameTime), {
    if (Module.onGameFrame) Module.onGameFrame(gameTime);
});
EM_JS(void, reportHttp, (const char* url, int succeeded, int status, int bytes, const char* error), {
    Module.zestrelHttp = Module.zestrelHttp || {};
    Module.zestrelHttp[UTF8ToString(url)] = { succeeded: !!succeeded, status: status, bytes: bytes, error: UTF8ToString(error) };
});
// clang-format on

// The switch's value, "" when given bare (?autoplay), or no value when absent.
bool readSwitch(const char* name, std::string& value)
{
    char* text = pageSwitch(name);
    if (!text)
        return false;
    value = text;
    std::free(text);
    return true;
}

// The switch as a whole number from low to high, or fallback (logged when it is malformed).
int readNumber(const char* name, int low, int high, int fallback)
{
    std::string text;
    if (!readSwitch(name, text))
        return fallback;
    char* end = nullptr;
    long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || number < low || number > high) {
        ze::log("page: ?%s=%s is not a number from %d to %d; ignored", name, text.c_str(), low, high);
        return fallback;
    }
    return static_cast<int>(number);
}

}  // namespace

// The profile's value of key, for the page's own checks (its test reads the level reached).
extern "C" EMSCRIPTEN_KEEPALIVE int zestrelProfileInteger(const char* key)
{
    return ze::UserDefault::getInstance()->getIntegerForKey(key, 0);
}

// The screen on show, for the page's own checks: its tag (ScreenTag) while it is the only screen
// in the running scene, 0 before the first and while one screen changes into another.
extern "C" EMSCRIPTEN_KEEPALIVE int zestrelScreen()
{
    ze::Scene* scene = ze::Director::getInstance()->getRunningScene();
    if (!scene)
        return 0;
    int shown = 0;
    for (ze::Node* child : scene->getChildren()) {
        const int tag = child->getTag();
        if (tag < ScreenTag::Title || tag > ScreenTag::Challenge)
            continue;
        if (shown)
            return 0;
        shown = tag;
    }
    return shown;
}

// Starts (on != 0) or stops the player bots, as ?autoplay does at launch: the page's test holds
// the bots while it compares the saved profile with the one a reload finds.
extern "C" EMSCRIPTEN_KEEPALIVE void zestrelAutoplay(int on)
{
    if (on)
        startAutoPlayer();
    else
        stopAutoPlayer();
}

// Sends a GET through the engine's HTTP client, for the page's own checks: the outcome lands in
// Module.zestrelHttp[url] ({succeeded, status, bytes, error}) on the main thread.
extern "C" EMSCRIPTEN_KEEPALIVE void zestrelHttpGet(const char* url)
{
    ze::HttpRequest request;
    request.url = url;
    request.callback = [asked = std::string(url)](const ze::HttpResponse& response) {
        reportHttp(asked.c_str(), response.succeeded, static_cast<int>(response.responseCode),
                   static_cast<int>(response.body.size()), response.error.c_str());
    };
    ze::HttpClient::getInstance()->send(std::move(request));
}

int main()
{
    AppIdentity::apply();
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot("/");
    files->setWritablePath(kDataFolder);
    // Answers arrive on the main thread through the director's scheduler.
    ze::HttpClient::getInstance()->setScheduler(ze::Director::getInstance()->getScheduler());

    if (int number = readNumber("seed", 0, 1 << 30, -1); number >= 0) {
        ze::Random::setSource(std::make_unique<ze::SeededRandom>(static_cast<uint64_t>(number)));
        ze::CRandom::seed(number);
    } else {
        ze::CRandom::seed(static_cast<long>(ze::Clock::now()));
    }

    // The page keeps running after main returns: the application lives as long as the page.
    static GameApp app;
    if (int challenge = readNumber("challenge", 0, 7, -1); challenge >= 0)
        app.setFirstPlay(PlayRequest::Challenge, challenge);
    else if (int level = readNumber("level", 1, 200, 0); level > 0)
        app.setFirstPlay(PlayRequest::Level, level);
    std::string autoplay;
    if (readSwitch("autoplay", autoplay))
        startAutoPlayer();

    ze::Application::RunOptions run;
    run.afterFrame = [](double gameTime) { reportFrame(gameTime); };
    return app.run(run);
}
