/*
 * Moves through the level map by touching its buttons. The scheduler calls tick, which begins a
 * touch on one frame and ends it on the next with the same id and point. Targets are tried in
 * order: the story button, the first level while the guide shows, then the current level if none
 * is picked yet.
 */
#include "Tools/MapAutoPlayer.h"

#include "Data/Session.h"
#include "Scene/MapScene.h"
#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"

namespace {
constexpr float kThinkSeconds = 0.5f;  // a reader's pause before each touch
}

MapAutoPlayer& MapAutoPlayer::bot()
{
    static MapAutoPlayer instance;
    return instance;
}

void MapAutoPlayer::start()
{
    bot() = MapAutoPlayer();
    ze::Director::getInstance()->getScheduler()->scheduleUpdate(&bot(), 1001, false, [](float dt) { bot().tick(dt); });
}

void MapAutoPlayer::stop() { ze::Director::getInstance()->getScheduler()->unscheduleUpdate(&bot()); }

void MapAutoPlayer::touchAt(bool down)
{
    ze::Director::getInstance()->getEventDispatcher()->handleTouch(down ? ze::TouchPhase::Began : ze::TouchPhase::Ended,
                                                                   m_touchId, m_at);
}

void MapAutoPlayer::tick(float dt)
{
    ze::Scene* running = ze::Director::getInstance()->getRunningScene();
    auto* map = running ? dynamic_cast<MapScene*>(running->getChildByTag(MapScene::kLayerTag)) : nullptr;
    // This comes before the map checks, so a touch is ended even when the map has gone since it
    // began.
    if (m_touching) {
        // The finger lifts on the frame after it went down.
        touchAt(false);
        m_touching = false;
        return;
    }
    if (!map || map->getChildByTag(MapScene::kGatesTag) || map->isMarkerTravelling()) {
        m_idle = 0;
        return;
    }
    m_idle += dt;
    if (m_idle < kThinkSeconds)
        return;
    ze::Node* target = map->getStoryButton();
    if (!target && map->isGuideShowing())
        target = map->getLevelButton(0);
    // Levels count from 1 and buttons from 0: level 5 is button 4.
    if (!target && !map->hasPickedLevel())
        target = map->getLevelButton(session().curLevel - 1);
    // The pause is not reset here, so a target that turns up later is pressed at once.
    if (!target)
        return;
    m_idle = 0;
    const ze::Size size = target->getContentSize();
    m_at = target->convertToWorldSpace(ze::Vec2(size.width / 2, size.height / 2));
    ++m_touchId;
    touchAt(true);
    m_touching = true;
}
