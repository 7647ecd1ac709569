/*
 * Keeps the show-all mapping between frame pixels and design units: a change of either size
 * recomputes one scale and a centred viewport, which frameToDesign inverts for input points.
 */
#include "engine/platform/GLView.h"

#include <algorithm>

namespace ze {

GLView::GLView(Backend backend, const Size& frameSize) : m_backend(backend), m_frameSize(frameSize), m_designSize(frameSize)
{
    updateDesignResolution();
}

void GLView::setFrameSize(const Size& size)
{
    m_frameSize = size;
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy)
{
    if (width <= 0 || height <= 0)
        return;
    m_designSize = Size(width, height);
    m_policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution()
{
    if (m_designSize.width <= 0 || m_designSize.height <= 0 || m_frameSize.width <= 0 || m_frameSize.height <= 0)
        return;
    // Show-all: one uniform scale that fits the whole design area, centred, borders elsewhere.
    float scale = std::min(m_frameSize.width / m_designSize.width, m_frameSize.height / m_designSize.height);
    // A 960x640 design in a 1920x1080 frame gives min(2, 1.6875) = 1.6875: a 1620x1080 viewport
    // with a 150-pixel border left and right.
    m_scaleX = m_scaleY = scale;
    float w = m_designSize.width * scale, h = m_designSize.height * scale;
    m_viewport = Rect((m_frameSize.width - w) * 0.5f, (m_frameSize.height - h) * 0.5f, w, h);
}

Vec2 GLView::frameToDesign(const Vec2& framePoint) const
{
    // The viewport is measured from the bottom left, so y is flipped first. Points on the borders
    // are not clamped and land outside the design area.
    float yUp = m_frameSize.height - framePoint.y;
    return Vec2((framePoint.x - m_viewport.getMinX()) / m_scaleX, (yUp - m_viewport.getMinY()) / m_scaleY);
}

}  // namespace ze
