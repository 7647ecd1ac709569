#pragma once

#include "engine/base/Ref.h"
#include "engine/math/Rect.h"

namespace ze {

class GLView;

// What the director asks of the surface it draws the running scene into: the sizes that map the
// design space onto the frame, and the swap that shows a finished frame. The platform's GLView
// is that surface; the scene module knows it only through this face.
class ViewSurface : public Ref {
public:
    virtual bool isOpenGLReady() const = 0;
    virtual void swapBuffers() = 0;
    virtual const Size& getFrameSize() const = 0;
    virtual const Size& getDesignResolutionSize() const = 0;
    // The part of the frame, in pixels (origin bottom-left), that shows the design area.
    virtual const Rect& getViewportRect() const = 0;

    // The surface whole, for the code above the scene graph that includes its header.
    virtual GLView* asGLView() = 0;
};

}  // namespace ze
