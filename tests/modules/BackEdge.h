// Checked by the ModuleIncludes tests as if it were a file of engine/render; never compiled.
#pragma once

#include <GLES2/gl2.h>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "Data/AllUserData.h"
#include <SDL.h>
