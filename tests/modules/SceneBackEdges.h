// Checked by the ModuleIncludes tests as if it were a file of engine/scene, with the modules the
// build really allows it; never compiled.
#pragma once

#include "engine/actions/ActionManager.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ActionHost.h"
