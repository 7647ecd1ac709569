/*
 * Starts the program: makes sure there is a window, picks a design size to suit its shape,
 * registers the resource folders and runs the first scene. That scene is either a play screen
 * opened directly or the loading screen, which is told beforehand what to open next. Going to the
 * background stops animation and pauses music, and coming back undoes both.
 */
#include "GameApp.h"

#include <algorithm>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "Scene/LoadScene.h"
#include "Scene/PlayLauncher.h"

// All designs are 540 wide and differ only in height, with height to width ratios of about 1.33,
// 1.5, 1.67 and 1.78.
const ze::Size designSize720(540, 720);
const ze::Size designSize810(540, 810);
const ze::Size designSize900(540, 900);
const ze::Size designSize960(540, 960);

void GameApp::initGLContextAttrs()
{
    ze::GLContextAttrs attrs;
    attrs.redBits = attrs.greenBits = attrs.blueBits = attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    ze::Application::setGLContextAttrs(attrs);
}

ze::Size GameApp::chooseDesignSize(float width, float height)
{
    // Long side over short side, so a window lying on its side gets the same answer.
    float ratio = std::max(width, height) / std::min(width, height);
    // The sizes must stay in rising order, since the first one tall enough wins. The 0.01 absorbs
    // rounding in the frame size. A 1080 × 1620 frame has ratio 1.5 and gets 810, while 1080 ×
    // 1920 has 1.78, passes all three limits and falls through to 960.
    for (const ze::Size* size : {&designSize720, &designSize810, &designSize900}) {
        if (ratio <= size->height / size->width + 0.01f)
            return *size;
    }
    return designSize960;
}

bool GameApp::applicationDidFinishLaunching()
{
    ze::Director* director = ze::Director::getInstance();
    if (!director->getOpenGLView()) {
        ze::GLView* view = ze::GLView::create(ze::Backend::Window, "Zestrel", ze::Size(540, 960));
        if (!view)
            return false;
        director->setOpenGLView(view);
    }
    ze::GLView* view = director->getOpenGLView();
    // Provisional; the size chosen from the real frame replaces it below.
    view->setDesignResolutionSize(designSize720.width, designSize720.height, ze::ResolutionPolicy::ShowAll);

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    // The folders are registered before either branch below creates a scene.
    ze::FileUtils* files = ze::FileUtils::getInstance();
    for (const char* path : {"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"})
        files->addSearchPath(path);

    ze::Size frame = view->getFrameSize();
    ze::log("size = %f, %f", frame.width, frame.height);
    ze::Size design = chooseDesignSize(frame.width, frame.height);
    view->setDesignResolutionSize(design.width, design.height, ze::ResolutionPolicy::ShowAll);

    // This branch skips the loading screen, so it starts the session itself before the play scene
    // is created.
    if (m_firstPlay) {
        LoadScene::startSession();
        PlayRequest play;
        play.mode = static_cast<PlayRequest::Mode>(m_firstPlayMode);
        play.number = m_firstPlayNumber;
        ze::Scene* scene = createPlayScene(play);
        if (!scene)
            return false;
        director->runWithScene(scene);
        // The callback receives null if the scene has no layer under the Play tag.
        if (m_firstScreenOpened)
            m_firstScreenOpened(dynamic_cast<ze::Layer*>(scene->getChildByTag(ScreenTag::Play)));
        return true;
    }
    // Handed over before the loading scene is created and run.
    LoadScene::setLaunchScreen(m_launchScreen, m_firstScreenOpened);
    ze::Scene* loading = LoadScene::createScene(LOAD_TO_START);
    if (!loading)
        return false;
    director->runWithScene(loading);
    // The loading screen shows at once, and the drawing set-up of a first frame (programs built
    // by the driver) is done before the loader's frames, which each have a frame's time to spend.
    director->drawScene();
    return true;
}

void GameApp::applicationDidEnterBackground()
{
    ze::Director::getInstance()->stopAnimation();
    ze::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void GameApp::applicationWillEnterForeground()
{
    ze::Director::getInstance()->startAnimation();
    ze::AudioEngine::getInstance()->resumeBackgroundMusic();
}
