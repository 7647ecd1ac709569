#pragma once

#include <functional>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/scene/ActionHost.h"
#include "engine/scene/ListenerRegistry.h"
#include "engine/scene/ViewSurface.h"

namespace ze {

class ActionManager;
class EventDispatcher;
class GLView;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

// Runs the frame: ticks the scheduler and the action manager, draws the running
// scene into the view and drains the frame's release pool.
class Director {
public:
    static Director* getInstance();
    // Tears the director down (tests and the end of the process); the next getInstance() starts afresh.
    static void destroyInstance();

    // The platform's GLView, taken by the face the director draws through.
    void setOpenGLView(ViewSurface* view);
    GLView* getOpenGLView() const { return m_view ? m_view->asGLView() : nullptr; }

    void runWithScene(Scene* scene);
    // The new scene takes over at the start of the next frame; the old one exits and is released.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene.get(); }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool show) { m_displayStats = show; }
    bool isDisplayStats() const { return m_displayStats; }

    // The design size (the view's design resolution; the frame size without a view).
    Size getWinSize() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    Scheduler* getScheduler() const { return m_scheduler.get(); }
    ActionManager* getActionManager() const { return m_actions->asActionManager(); }
    EventDispatcher* getEventDispatcher() const { return m_listeners->asEventDispatcher(); }
    // The same keepers as the scene graph knows them.
    ActionHost* getActionHost() const { return m_actions.get(); }
    ListenerRegistry* getListenerRegistry() const { return m_listeners.get(); }
    TextureCache* getTextureCache();
    Renderer* getRenderer() const { return m_renderer; }

    // One frame of dt seconds: update, draw (when a view can draw and draw is on), release pool.
    void mainLoop(float dt, bool draw = true);
    void drawScene();

    // The frame loop's switch, as the app's background and foreground callbacks use it.
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }

    void end() { m_ended = true; }
    bool isEnded() const { return m_ended; }

    unsigned getTotalFrames() const { return m_totalFrames; }
    // CPU time the main thread spent in the last complete mainLoop, in seconds (frame budgets).
    double getLastFrameCpuSeconds() const { return m_lastFrameCpu; }
    double getTotalTime() const { return m_totalTime; }  // game time since start, in seconds

    ~Director();

private:
    Director();
    void setNextScene();

    RefPtr<ViewSurface> m_view;
    RefPtr<Scene> m_runningScene;
    RefPtr<Scene> m_nextScene;
    RefPtr<Scheduler> m_scheduler;
    RefPtr<ActionHost> m_actions;
    RefPtr<ListenerRegistry> m_listeners;
    TextureCache* m_textureCache = nullptr;
    Renderer* m_renderer = nullptr;
    AutoreleasePool m_framePool;
    double m_animationInterval = 1.0 / 60.0;
    bool m_displayStats = false;
    bool m_animating = true;
    bool m_ended = false;
    unsigned m_totalFrames = 0;
    double m_totalTime = 0;
    double m_lastFrameCpu = 0;
};

}  // namespace ze
