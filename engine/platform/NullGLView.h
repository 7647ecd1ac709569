#pragma once

#include "engine/platform/GLView.h"

namespace ze {

// The none back-end: sizes and the design mapping only. Nothing is drawn and no event arrives.
class NullGLView : public GLView {
public:
    static NullGLView* create(const Size& frameSize);

    bool isOpenGLReady() const override { return false; }
    void pollEvents(const PlatformEvents&) override {}
    void swapBuffers() override {}
    bool saveFramebufferPng(const std::string&) override { return false; }

private:
    explicit NullGLView(const Size& frameSize) : GLView(Backend::None, frameSize) {}
};

}  // namespace ze
