/*
 * Picks the view for a browser build: a window request becomes a WebGL view on the page's canvas,
 * no back-end becomes a null view, and an offscreen request fails with a log line.
 */
#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/platform/NullGLView.h"
#include "engine/platform/web/WebGLView.h"

namespace ze {

GLView* GLView::create(Backend backend, const std::string& title, const Size& frameSize)
{
    switch (backend) {
    case Backend::Window: return WebGLView::create(title, frameSize);
    case Backend::Offscreen:
        ze::log("GLView: a browser has no offscreen back-end; the page's canvas is the window");
        return nullptr;
    case Backend::None: return NullGLView::create(frameSize);
    }
    ze::log("GLView: unknown back-end %d", static_cast<int>(backend));
    return nullptr;
}

}  // namespace ze
