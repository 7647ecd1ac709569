#include "Scene/LoadScene.h"

#include <algorithm>
#include <filesystem>

#include "Data/AllUserData.h"
#include "Data/PublicApi.h"
#include "Data/Session.h"
#include "Data/SoundManager.h"
#include "Dialogs/ShopLedger.h"
#include "Host/HostBridge.h"
#include "Scene/LaunchLists.h"
#include "Scene/ScreenFit.h"
#include "Scene/ScreenRegistry.h"
#include "Host/HostCallsOut.h"
#include "engine/actions/Actions.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/RefPtr.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/CSLoader.h"

namespace {

// Named in the log lines that mark the loader's and the transitions' progress.
constexpr const char* kSourceName = "LoadScene.cpp";
constexpr const char* kFrameMeterKey = "LoadScene::frameMeter";
// The one child of the map that keeps its own look while the map fades in from the title.
constexpr const char* kKeptOpaque = "colorBg";

enum class NewFade { None, All, AllButKept };

// One row of the scene-change table: the screen built, how it fades in, the screen it replaces
// and how long both stay together.
struct Change {
    SceneChangeEnum type;
    int screen;
    NewFade fadeNew;
    float newFadeSeconds;
    int outgoing;
    float outgoingFadeSeconds;  // 0: the outgoing screen's children are left alone
    float removeAfter;
    bool delayOnScene;          // the removal runs on the scene rather than on the loading layer
};

constexpr Change kChanges[] = {
    {START_TO_MAIN, ScreenTag::Map, NewFade::AllButKept, 0.5f, ScreenTag::Title, 0.5f, 0.5f, false},
    {MAIN_TO_GAME, ScreenTag::Play, NewFade::None, 0, ScreenTag::Map, 0.2f, 0.2f, false},
    {GAME_TO_MAIN, ScreenTag::Map, NewFade::All, 0.2f, ScreenTag::Play, 0.2f, 0.5f, false},
    {START_TO_CHALLENGE, ScreenTag::Challenge, NewFade::All, 0.2f, ScreenTag::Title, 0.2f, 0.2f, false},
    {CHALLENGE_TO_START, ScreenTag::Title, NewFade::All, 0.2f, ScreenTag::Challenge, 0.2f, 0.2f, false},
    {MAIN_TO_START, ScreenTag::Title, NewFade::All, 0.2f, ScreenTag::Map, 0.2f, 0.2f, false},
    {CHALLENGE_TO_GAME, ScreenTag::Play, NewFade::None, 0, ScreenTag::Challenge, 0, 0.2f, false},
    {GAME_TO_CHALLENGE, ScreenTag::Challenge, NewFade::None, 0, ScreenTag::Play, 0.2f, 0.1f, true},
};

const Change* findChange(SceneChangeEnum type)
{
    for (const Change& change : kChanges)
        if (change.type == type)
            return &change;
    return nullptr;
}

int s_launchScreen = ScreenTag::Title;
std::function<void(ze::Layer*)> s_launchOpened;

}  // namespace

LoadScene* LoadScene::createWithType(SceneChangeEnum type)
{
    auto* layer = new LoadScene();
    if (!layer->initWithType(type)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

ze::Scene* LoadScene::createScene(SceneChangeEnum type)
{
    LoadScene* layer = createWithType(type);
    if (!layer)
        return nullptr;
    ze::Scene* scene = ze::Scene::create();
    scene->addChild(layer);
    return scene;
}

bool LoadScene::canChangeTo(SceneChangeEnum type)
{
    if (type == LOAD_TO_START)
        return ScreenRegistry::get(s_launchScreen) != nullptr;
    const Change* change = findChange(type);
    return change && ScreenRegistry::get(change->screen);
}

bool LoadScene::request(SceneChangeEnum type)
{
    ze::Scene* scene = ze::Director::getInstance()->getRunningScene();
    if (!scene) {
        ze::log("LoadScene: no running scene to change from (change %d)", static_cast<int>(type));
        return false;
    }
    if (scene->getChildByTag(kLayerTag)) {
        ze::log("LoadScene: a screen change is under way; change %d is not asked for", static_cast<int>(type));
        return false;
    }
    LoadScene* layer = createWithType(type);
    if (!layer)
        return false;
    scene->addChild(layer);
    return true;
}

void LoadScene::setLaunchScreen(int screenTag, std::function<void(ze::Layer*)> opened)
{
    s_launchScreen = screenTag;
    s_launchOpened = std::move(opened);
}

void LoadScene::startSession()
{
    ze::CRandom::seed(static_cast<long>(ze::Clock::now()));
    AllUserData* profile = PublicApi::GetInstance()->getUserData();
    profile->initData();
    SoundManager::GetInstance()->setVolume();
    IsMusicOn();
    // Settles the payments the host answered while the game was not running.
    ze::UserDefault* store = ze::UserDefault::getInstance();
    std::string storeFolder = std::filesystem::path(store->getFilePath()).parent_path().string();
    HostBridge::instance().start(*profile, *store, storeFolder, ze::Director::getInstance()->getScheduler());
    ShopLedger::install();
}

bool LoadScene::initWithType(SceneChangeEnum type)
{
    if (!Layer::init())
        return false;
    m_loadIndex = 0;
    m_loadTotal = 0;
    m_loadedCount = 0;
    m_changeType = type;
    if (type == LOAD_TO_START) {
        // The lists first: their pictures decode on the cache's workers while the loading
        // screen is set up.
        fillLaunchLists();
        addLoading();
    }
    m_loadTotal = static_cast<int>(m_reloadPlists.size() + m_reloadExportJsons.size() + m_reloadEffects.size() +
                                   m_reloadImages.size());
    m_reported.assign(static_cast<size_t>(m_loadTotal), false);
    scheduleUpdate();
    setTag(kLayerTag);
    return true;
}

void LoadScene::addLoading()
{
    if (ze::Node* screen = ze::ui::CSLoader::createNode("f_load/load.csb")) {
        // Fitted like the title that follows it, so a shorter screen does not cut off its top.
        ze::Layer* fitted = ze::Layer::create();
        fitted->addChild(screen);
        ScreenFit::fit(fitted, "f_fengm/f_fm_bg.png");
        addChild(fitted);
    }
    startSession();
}

void LoadScene::fillLaunchLists()
{
    m_reloadPlists = LaunchLists::plists();
    m_reloadExportJsons = LaunchLists::exportJsons();
    m_reloadImages = LaunchLists::images();

    // The sheets load inside their frames; their pictures, the largest of the launch, are
    // loaded beforehand on the cache's workers, and the first item waits for them. The
    // pictures' items find theirs decoded or on the way.
    ze::TextureCache* textures = ze::Director::getInstance()->getTextureCache();
    for (const std::string& plist : m_reloadPlists) {
        const std::string texture = ze::SpriteFrameCache::textureFileOf(plist);
        if (texture.empty())
            continue;  // the sheet's own load will say what is wrong with it
        ++m_sheetPicturesDue;
        textures->addImageAsync(texture, [self = ze::RefPtr<LoadScene>(this)](ze::Texture2D*) {
            --self->m_sheetPicturesDue;
        });
    }
    for (const std::string& image : m_reloadImages)
        textures->decodeAhead(image);

    // One item starts per frame: the launch runs its frames faster than the game does, and
    // gives the game's interval back when it is done.
    ze::Director* director = ze::Director::getInstance();
    m_intervalBefore = director->getAnimationInterval();
    director->setAnimationInterval(kLoaderFrameSeconds);
    // Each frame reads the one before it: every loader frame but the last is measured whole.
    schedule(
        [this](float) {
            if (m_frames > 0)
                m_longestFrameCpu =
                    std::max(m_longestFrameCpu, ze::Director::getInstance()->getLastFrameCpuSeconds());
            ++m_frames;
        },
        kFrameMeterKey);
}

void LoadScene::update(float)
{
    if (m_loadIndex >= m_loadTotal) {  // nothing to load: change on the first frame
        unscheduleUpdate();
        AsyncCallback(0);
        return;
    }
    if (m_sheetPicturesDue > 0)
        return;
    startItem(m_loadIndex);
    ++m_loadIndex;
    if (m_loadIndex >= m_loadTotal)
        unscheduleUpdate();
}

void LoadScene::startItem(int index)
{
    const int plists = static_cast<int>(m_reloadPlists.size());
    const int effects = plists + static_cast<int>(m_reloadEffects.size());
    const int images = effects + static_cast<int>(m_reloadImages.size());
    // The layer stays alive until every load it started has answered.
    ze::RefPtr<LoadScene> self(this);
    if (index < plists) {
        ze::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_reloadPlists[static_cast<size_t>(index)]);
        itemDone(index);
    } else if (index < effects) {
        SoundManager::GetInstance()->preLoadWave(m_reloadEffects[static_cast<size_t>(index - plists)]);
        itemDone(index);
    } else if (index < images) {
        // A picture that is missing or does not decode answers with no texture (logged by the
        // cache, naming the file) and counts as done like any other.
        ze::Director::getInstance()->getTextureCache()->addImageAsync(
            m_reloadImages[static_cast<size_t>(index - effects)], [self, index](ze::Texture2D*) {
                ze::log("%s line = %d, reloadImages[%d]", kSourceName, __LINE__, self->m_loadIndex);
                self->itemDone(index);
            });
    } else {
        ze::ArmatureDataManager::getInstance()->addArmatureFileInfoAsync(
            m_reloadExportJsons[static_cast<size_t>(index - images)], [self, index](float) { self->itemDone(index); });
        ze::log("%s line = %d, reloadExportJsons[%d]", kSourceName, __LINE__, m_loadIndex);
    }
}

void LoadScene::itemDone(int index)
{
    const auto slot = static_cast<size_t>(index);
    if (slot >= m_reported.size() || m_reported[slot])
        return;  // an item is counted once, whatever its loader reports
    m_reported[slot] = true;
    AsyncCallback(1);
}

void LoadScene::AsyncCallback(float)
{
    ++m_loadedCount;
    if (m_loadedCount < m_loadTotal || m_changed)
        return;
    m_changed = true;
    if (m_changeType == LOAD_TO_START)
        openLaunchScreen();
    else
        changeScreen();
}

void LoadScene::openLaunchScreen()
{
    unschedule(kFrameMeterKey);
    ze::Director* director = ze::Director::getInstance();
    director->setAnimationInterval(m_intervalBefore);
    ze::log("LoadScene: %d items loaded in %d frames, the longest %.2f ms of CPU", m_loadTotal, m_frames,
            m_longestFrameCpu * 1000);

    // A launch straight onto a mode's home screen enters that mode, as the title's buttons do:
    // the plays started there are of that mode.
    if (s_launchScreen == ScreenTag::Map)
        session().curMode = CurMode_gate;
    else if (s_launchScreen == ScreenTag::Challenge)
        session().curMode = CurMode_challenge;
    ze::Layer* screen = ScreenRegistry::create(s_launchScreen);
    if (!screen) {
        ze::log("LoadScene: nothing to open after the launch; the loading screen stays");
        return;
    }
    ze::Scene* scene = ze::Scene::create();
    scene->addChild(screen, 0, s_launchScreen);
    director->replaceScene(scene);
    if (s_launchOpened)
        s_launchOpened(screen);
}

void LoadScene::changeScreen()
{
    ze::Node* scene = getParent() ? getParent() : ze::Director::getInstance()->getRunningScene();
    const Change* change = findChange(m_changeType);
    ze::Layer* next = change ? ScreenRegistry::create(change->screen) : nullptr;
    if (!scene || !next) {
        ze::log("LoadScene: the change %d cannot be made; the screen stays", static_cast<int>(m_changeType));
        removeFromParent();
        return;
    }
    scene->addChild(next, 0, change->screen);
    ze::log("%s, %d, %d", kSourceName, __LINE__, static_cast<int>(scene->getChildrenCount()));

    if (change->fadeNew != NewFade::None) {
        for (ze::Node* child : next->getChildren()) {
            if (change->fadeNew == NewFade::AllButKept && child->getName() == kKeptOpaque)
                continue;
            child->setOpacity(0);
            child->runAction(ze::FadeIn::create(change->newFadeSeconds));
        }
    }
    if (ze::Node* outgoing = scene->getChildByTag(change->outgoing); outgoing && change->outgoingFadeSeconds > 0) {
        for (ze::Node* child : outgoing->getChildren())
            child->runAction(ze::FadeIn::create(change->outgoingFadeSeconds));
    }

    const int outgoingTag = change->outgoing;
    auto removeBoth = ze::CallFunc::create([scene, outgoingTag, self = ze::RefPtr<LoadScene>(this)] {
        scene->removeChildByTag(outgoingTag, true);
        self->removeFromParent();
        ze::log("%s, %d, %d", kSourceName, __LINE__, static_cast<int>(scene->getChildrenCount()));
    });
    ze::Node* runner = change->delayOnScene ? scene : static_cast<ze::Node*>(this);
    runner->runAction(ze::Sequence::create(ze::DelayTime::create(change->removeAfter), removeBoth, nullptr));
}
