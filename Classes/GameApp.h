#pragma once

#include <functional>

#include "Scene/SceneChange.h"
#include "engine/platform/Application.h"
#include "engine/math/Size.h"

// The design resolutions, all 540 wide; the launch picks one by the frame's aspect ratio.
namespace ze {
class Layer;
}

extern const ze::Size designSize720;
extern const ze::Size designSize810;
extern const ze::Size designSize900;
extern const ze::Size designSize960;

// The application object: settles the surface, the design resolution and the resource
// folders, runs the first scene, and pauses the frame loop and the music in the background.
class GameApp : public ze::Application {
public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The launch goes straight into a play, skipping the loading screen: mode 0 the profile's
    // current level, 1 level number, 2 challenge type number.
    void setFirstPlay(int mode, int number)
    {
        m_firstPlay = true;
        m_firstPlayMode = mode;
        m_firstPlayNumber = number;
    }

    // The screen the launch opens once it has loaded (ScreenTag; the title by default), and a call
    // that receives the first screen, whether opened by the launch or a play.
    void setLaunchScreen(int screenTag) { m_launchScreen = screenTag; }
    void setFirstScreenOpened(std::function<void(ze::Layer*)> opened) { m_firstScreenOpened = std::move(opened); }

    // The design size for a device frame of width × height pixels (either orientation).
    static ze::Size chooseDesignSize(float width, float height);

private:
    bool m_firstPlay = false;
    int m_firstPlayMode = 0;
    int m_firstPlayNumber = 0;
    int m_launchScreen = ScreenTag::Title;
    std::function<void(ze::Layer*)> m_firstScreenOpened;
};
