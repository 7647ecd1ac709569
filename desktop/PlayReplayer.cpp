/*
 * Feeds recorded inputs back into the dispatchers, walking the list once with m_next.
 * beforeFrame() hands in one slot and the scheduled update the other, while frameDone() moves to
 * the next frame.
 */
#include "PlayReplayer.h"

#include "engine/base/Scheduler.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/scene/Director.h"

namespace {

void dispatch(const ze::InputEvent& event)
{
    ze::EventDispatcher* dispatcher = ze::Director::getInstance()->getEventDispatcher();
    switch (event.kind) {
    case ze::InputEvent::Kind::Touch:
        dispatcher->handleTouch(event.phase, event.touchId, event.point);
        break;
    case ze::InputEvent::Kind::Key:
        dispatcher->handleKey(event.key, event.pressed);
        break;
    case ze::InputEvent::Kind::Text:
        ze::TextInputDispatcher::getInstance()->dispatchText(event.text);
        break;
    case ze::InputEvent::Kind::EditKey:
        ze::TextInputDispatcher::getInstance()->dispatchEditKey(event.editKey);
        break;
    }
}

}  // namespace

PlayReplayer::~PlayReplayer()
{
    // The scheduled callback captures this and must not outlive it.
    if (m_scheduler)
        m_scheduler->unscheduleUpdate(this);
}

void PlayReplayer::start(ze::Scheduler* scheduler)
{
    m_scheduler = scheduler;
    scheduler->scheduleUpdate(this, kTickPriority, false, [this](float) { deliver(RecordedInput::Slot::Tick); });
}

void PlayReplayer::deliver(RecordedInput::Slot slot)
{
    // Stops at the first input that doesn't match, so the list must stay in recorded order: an
    // entry for frame 3 still waiting at frame 4 holds back everything after it.
    while (m_next < m_inputs.size() && m_inputs[m_next].frame == m_frame && m_inputs[m_next].slot == slot)
        dispatch(m_inputs[m_next++].event);
}
