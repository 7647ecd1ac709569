#pragma once

#include <cstdint>

namespace ze {

// What the render module knows about the current GL context. The platform back-ends report
// here when they make or lose a context; textures and shader programs consult it so that they
// work size-only / source-only when there is no GL at all.
namespace RenderDevice {

bool isAvailable();
// A new context (available = true) bumps the generation: GL objects of older contexts are stale.
void setAvailable(bool available);
uint32_t getGeneration();

// A desktop GL 2.1 context stands in for GL ES 2.0 (shaders then compile as "#version 100").
void setDesktopGL(bool desktop);
bool isDesktopGL();

// The framebuffer that counts as "the screen" (0, or the offscreen back-end's framebuffer
// object). Anything that renders to a texture binds this again when it is done.
void setScreenFramebuffer(uint32_t framebuffer);
uint32_t getScreenFramebuffer();
void bindScreenFramebuffer();

}  // namespace RenderDevice

}  // namespace ze
