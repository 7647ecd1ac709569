/*
 * Makes the view without a surface, refusing frames under one pixel a side; the result is
 * autoreleased, so a caller that keeps it must retain it.
 */
#include "engine/platform/NullGLView.h"

#include "engine/base/Log.h"

namespace ze {

NullGLView* NullGLView::create(const Size& frameSize)
{
    if (frameSize.width < 1 || frameSize.height < 1) {
        ze::log("GLView: invalid frame size %gx%g", frameSize.width, frameSize.height);
        return nullptr;
    }
    auto* view = new NullGLView(frameSize);
    view->autorelease();
    return view;
}

}  // namespace ze
