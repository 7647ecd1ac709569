/*
 * Picks the surface class for a back-end: window and offscreen share the SDL view and differ by
 * one flag, while none gets a view without a surface.
 */
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/NullGLView.h"
#include "engine/platform/SdlGLView.h"

namespace ze {

GLView* GLView::create(Backend backend, const std::string& title, const Size& frameSize)
{
    switch (backend) {
    case Backend::Window: return SdlGLView::create(false, title, frameSize);
    case Backend::Offscreen: return SdlGLView::create(true, title, frameSize);
    case Backend::None: return NullGLView::create(frameSize);
    }
    // Every enumerator returns above, so only a value cast from outside the enum gets here.
    ze::log("GLView: unknown back-end %d", static_cast<int>(backend));
    return nullptr;
}

}  // namespace ze
