#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/AffineTransform.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Vertex.h"

namespace ze {

class Renderer;

// The glyph quads of a label in its own space, one run per texture (a BMFont page), so that
// each page goes to the renderer as one batch.
class GlyphBatch {
public:
    void clear() { m_runs.clear(); }
    // quad: where the glyph goes (label space, y up); source: its pixels in texture (origin top-left).
    void add(Texture2D* texture, const Rect& quad, const Rect& source);
    // Draws the quads in the node's displayed colour and opacity, times tint (straight alpha).
    void draw(Renderer* renderer, const AffineTransform& transform, const Color3B& color, uint8_t opacity,
              const Color4B& tint = Color4B(255, 255, 255, 255)) const;

    size_t getQuadCount() const;
    size_t getRunCount() const { return m_runs.size(); }
    // The label-space rectangle and texture of quad i of run r (for inspection and tests).
    Rect getQuadRect(size_t run, size_t i) const;
    Texture2D* getRunTexture(size_t run) const { return m_runs[run].texture.get(); }

private:
    struct Run {
        RefPtr<Texture2D> texture;
        std::vector<Quad> quads;
    };
    std::vector<Run> m_runs;
    mutable std::vector<Quad> m_scratch;
};

}  // namespace ze
