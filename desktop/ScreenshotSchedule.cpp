#include "ScreenshotSchedule.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace {

// Game time sums float steps: a screenshot's time counts as reached within this much.
constexpr double kTimeSlack = 1e-9;
constexpr double kEndOfTime = 1e300;

}  // namespace

ScreenshotSchedule::ScreenshotSchedule(std::vector<std::pair<double, std::string>> shots, bool printPaths,
                                       double runForSeconds)
    : m_pending(std::move(shots)), m_print(printPaths), m_runFor(runForSeconds)
{
}

void ScreenshotSchedule::setDrawingOnDemand(bool onDemand)
{
    m_onDemand = onDemand;
    ze::Director::getInstance()->getTextureCache()->setDeferredUploads(onDemand);
}

bool ScreenshotSchedule::dueBy(double gameTime) const
{
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [gameTime](const auto& shot) { return shot.first <= gameTime + kTimeSlack; });
}

// The frame loop stops once the game time reaches the run's length.
bool ScreenshotSchedule::isLastFrame(double gameTime) const
{
    return ze::Director::getInstance()->isEnded() || (m_runFor > 0 && gameTime >= m_runFor - kTimeSlack);
}

void ScreenshotSchedule::beforeFrame(double gameTime)
{
    if (!m_onDemand)
        return;
    ze::Director* director = ze::Director::getInstance();
    ze::Renderer* renderer = director->getRenderer();
    if (!renderer)
        return;
    // A run on demand takes fixed steps, so the time after the frame is known before it.
    const double after = gameTime + static_cast<float>(director->getAnimationInterval());
    renderer->setDrawing(dueBy(after) || (!m_pending.empty() && isLastFrame(after)));
}

void ScreenshotSchedule::afterFrame(double gameTime)
{
    const double upTo = isLastFrame(gameTime) ? kEndOfTime : gameTime;
    if (!dueBy(upTo))
        return;
    ze::Director* director = ze::Director::getInstance();
    // The frame was not foreseen (the game ended the run): it is drawn now, from the same state.
    if (ze::Renderer* renderer = director->getRenderer(); renderer && !renderer->isDrawing()) {
        renderer->setDrawing(true);
        director->drawScene();
    }
    take(upTo);
}

void ScreenshotSchedule::finish()
{
    take(kEndOfTime);
}

void ScreenshotSchedule::take(double gameTime)
{
    ze::GLView* view = ze::Director::getInstance()->getOpenGLView();
    for (auto it = m_pending.begin(); it != m_pending.end();) {
        if (it->first > gameTime + kTimeSlack) {
            ++it;
            continue;
        }
        if (view && view->saveFramebufferPng(it->second)) {
            if (m_print)
                std::printf("%s\n", it->second.c_str());
        } else {
            ze::log("screenshot %s could not be written", it->second.c_str());
            m_failed = true;
        }
        it = m_pending.erase(it);
    }
}
