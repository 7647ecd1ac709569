#pragma once

// The one place that pulls in the GL ES 2.0 API; only engine/render includes it.
#include <GLES2/gl2.h>
