/*
 * Owns the running scene and the services around it, and drives them one frame at a time. A scene
 * change is parked in m_nextScene and carried out by setNextScene(), which mainLoop() calls before
 * and after the update, so a scene is not swapped while its own callbacks run. Nodes take their
 * scheduler, action keeper and listener keeper from here when they are constructed.
 */
#include "engine/scene/Director.h"

#include "engine/base/Clock.h"
#include "engine/base/Scheduler.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/DirectorServices.h"
#include "engine/scene/Scene.h"

namespace ze {

namespace {
Director* g_director = nullptr;
}

Director* Director::getInstance()
{
    if (!g_director)
        g_director = new Director();
    return g_director;
}

void Director::destroyInstance()
{
    delete g_director;
    g_director = nullptr;
}

Director::Director()
{
    m_scheduler = new Scheduler();
    m_scheduler->release();  // the RefPtr holds the only reference
    DirectorServices services = DirectorServices::make();
    m_actions = std::move(services.actions);
    m_listeners = std::move(services.listeners);
}

Director::~Director()
{
    if (g_director == this)
        g_director = nullptr;
    // Scenes go first, so that their nodes unregister from the services below while those live.
    if (m_runningScene) {
        if (m_runningScene->isRunning())
            m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    m_runningScene = nullptr;
    m_nextScene = nullptr;
    // Objects waiting in the pool are let go while the texture cache and renderer still exist.
    m_framePool.clear();
    delete m_textureCache;
    delete m_renderer;
    m_view = nullptr;
}

void Director::setOpenGLView(ViewSurface* view)
{
    if (m_view.get() == view)
        return;
    m_view = view;
    // A renderer is built for one view's GL readiness, so a new view gets a new one and no view
    // means none.
    delete m_renderer;
    m_renderer = view ? new Renderer(view->isOpenGLReady()) : nullptr;
}

void Director::runWithScene(Scene* scene)
{
    if (!scene || m_runningScene)
        return;
    m_nextScene = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene)
{
    if (!scene)
        return;
    // With nothing running there is nothing to exit, so the first scene enters at once.
    if (!m_runningScene) {
        runWithScene(scene);
        return;
    }
    m_nextScene = scene;
}

void Director::setNextScene()
{
    // Emptying m_nextScene first lets a replaceScene() made in the callbacks below stay pending
    // for the next check.
    RefPtr<Scene> next = std::move(m_nextScene);
    if (m_runningScene) {
        m_runningScene->onExitTransitionDidStart();
        m_runningScene->onExit();
        m_runningScene->cleanup();
    }
    // The old scene loses the director's reference only here, after its exit and cleanup.
    m_runningScene = next;
    m_runningScene->onEnter();
    m_runningScene->onEnterTransitionDidFinish();
}

Size Director::getWinSize() const
{
    return m_view ? m_view->getDesignResolutionSize() : Size(540, 960);
}

Size Director::getVisibleSize() const
{
    return getWinSize();
}

Vec2 Director::getVisibleOrigin() const
{
    return Vec2();
}

TextureCache* Director::getTextureCache()
{
    if (!m_textureCache)
        m_textureCache = new TextureCache();
    return m_textureCache;
}

void Director::mainLoop(float dt, bool draw)
{
    const double cpuAtStart = Clock::threadCpuSeconds();
    if (m_nextScene)
        setNextScene();
    if (m_textureCache)
        m_textureCache->processAsyncResults();
    // While stopped, pending scenes, loaded textures and the release pool are still served; time,
    // updates and drawing stand still.
    if (m_animating) {
        Clock::advance(dt);
        m_scheduler->update(dt);
        m_actions->update(dt);
        m_totalTime += dt;
        ++m_totalFrames;
        // A scene requested during the update takes over now, so this frame already draws it.
        if (m_nextScene)
            setNextScene();
        if (draw)
            drawScene();
    }
    // Draining last keeps autoreleased objects alive through the frame's update and draw.
    m_framePool.clear();
    m_lastFrameCpu = Clock::threadCpuSeconds() - cpuAtStart;
}

void Director::drawScene()
{
    if (!m_view || !m_renderer || !m_runningScene)
        return;
    m_renderer->beginFrame(m_view->getFrameSize(), m_view->getViewportRect(), m_view->getDesignResolutionSize());
    m_runningScene->visit(m_renderer, AffineTransform::identity());
    m_renderer->endFrame();
    if (m_view->isOpenGLReady())
        m_view->swapBuffers();
}

}  // namespace ze
