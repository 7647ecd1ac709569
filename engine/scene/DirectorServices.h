#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/ActionHost.h"
#include "engine/scene/ListenerRegistry.h"

namespace ze {

// The keepers of the nodes' actions and listeners that a new director runs with. They live in
// modules above the scene graph, so the scene module only declares make(): engine/assembly,
// the module above them all that puts the engine together, defines it.
struct DirectorServices {
    RefPtr<ActionHost> actions;
    RefPtr<ListenerRegistry> listeners;

    static DirectorServices make();
};

}  // namespace ze
