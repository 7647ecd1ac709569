/*
 * Holds the render module's record of the GL context in plain globals, which the other render code
 * consults before it touches GL.
 */
#include "engine/render/RenderDevice.h"

#include "engine/render/GLHeaders.h"

namespace ze::RenderDevice {

namespace {
bool g_available = false;
uint32_t g_generation = 0;
uint32_t g_screenFramebuffer = 0;
bool g_desktop = false;
}  // namespace

bool isAvailable()
{
    return g_available;
}

void setAvailable(bool available)
{
    g_available = available;
    // Only gaining a context counts up. Losing one resets the screen framebuffer instead, because
    // that name belonged to the lost context.
    if (available)
        ++g_generation;
    else
        g_screenFramebuffer = 0;
}

uint32_t getGeneration()
{
    return g_generation;
}

void setDesktopGL(bool desktop)
{
    g_desktop = desktop;
}

bool isDesktopGL()
{
    return g_desktop;
}

void setScreenFramebuffer(uint32_t framebuffer)
{
    g_screenFramebuffer = framebuffer;
}

uint32_t getScreenFramebuffer()
{
    return g_screenFramebuffer;
}

void bindScreenFramebuffer()
{
    if (g_available)
        glBindFramebuffer(GL_FRAMEBUFFER, g_screenFramebuffer);
}

}  // namespace ze::RenderDevice
