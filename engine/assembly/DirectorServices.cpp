/*
 * Creates the action manager and event dispatcher and hands them over in RefPtrs; each release
 * must follow the assignment, or the object would die first.
 */
#include "engine/scene/DirectorServices.h"

#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"

namespace ze {

DirectorServices DirectorServices::make()
{
    DirectorServices services;
    ActionManager* actions = new ActionManager();
    services.actions = actions;
    actions->release();  // the RefPtr holds the only reference
    EventDispatcher* listeners = new EventDispatcher();
    services.listeners = listeners;
    listeners->release();
    return services;
}

}  // namespace ze
