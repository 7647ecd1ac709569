/*
 * Collects textured quads in label space and hands them to the renderer with a transform and
 * colour applied at draw time. add converts pixel rectangles to texture coordinates and files each
 * quad under its texture; draw works on a copy, so the stored quads can be drawn again with
 * another transform or colour.
 */
#include "engine/text/GlyphBatch.h"

#include "engine/render/Renderer.h"

namespace ze {

void GlyphBatch::add(Texture2D* texture, const Rect& quad, const Rect& source)
{
    if (!texture) return;
    // Runs are unique per texture, so the search can match one at most. The pointer for a new run
    // is taken after push_back, which may move the vector's elements.
    Run* run = nullptr;
    for (Run& candidate : m_runs)
        if (candidate.texture.get() == texture) run = &candidate;
    if (!run) {
        m_runs.push_back({texture, {}});
        run = &m_runs.back();
    }
    const float width = static_cast<float>(texture->getPixelsWide());
    const float height = static_cast<float>(texture->getPixelsHigh());
    // A source from x 64 to 96 in a 256 pixel wide texture gives u0 = 0.25 and u1 = 0.375.
    const float u0 = source.getMinX() / width, u1 = source.getMaxX() / width;
    const float v0 = source.getMinY() / height, v1 = source.getMaxY() / height;  // v0: the glyph's top
    Quad q;
    // Label space has y up and the picture has y down, so the bottom corners take v1. The colour
    // stays empty until draw.
    q.bl = {{quad.getMinX(), quad.getMinY()}, {}, u0, v1};
    q.br = {{quad.getMaxX(), quad.getMinY()}, {}, u1, v1};
    q.tl = {{quad.getMinX(), quad.getMaxY()}, {}, u0, v0};
    q.tr = {{quad.getMaxX(), quad.getMaxY()}, {}, u1, v0};
    run->quads.push_back(q);
}

void GlyphBatch::draw(Renderer* renderer, const AffineTransform& transform, const Color3B& nodeColor,
                      uint8_t opacity, const Color4B& tint) const
{
    // Textures are premultiplied, so the vertex colour is too.
    const float alpha = opacity / 255.f * tint.a / 255.f;
    // Adding 0.5 rounds to nearest. Node 255, text 128, tint alpha 128 and full opacity give
    // 64.25, stored as 64.
    auto channel = [alpha](uint8_t node, uint8_t text) {
        return static_cast<uint8_t>(node * (text / 255.f) * alpha + 0.5f);
    };
    const Color4B color(channel(nodeColor.r, tint.r), channel(nodeColor.g, tint.g), channel(nodeColor.b, tint.b),
                        static_cast<uint8_t>(alpha * 255.f + 0.5f));
    if (!renderer || color.a == 0) return;
    for (const Run& run : m_runs) {
        // The buffer is overwritten by the next run, so addQuads must have finished with the data
        // when it returns.
        m_scratch.assign(run.quads.begin(), run.quads.end());
        for (Quad& q : m_scratch)
            for (V2F_C4B_T2F* v : {&q.bl, &q.br, &q.tl, &q.tr}) {
                v->position = transform.apply(v->position);
                v->color = color;
            }
        RenderState state;
        state.texture = run.texture.get();
        renderer->addQuads(m_scratch.data(), m_scratch.size(), state);
    }
}

size_t GlyphBatch::getQuadCount() const
{
    size_t count = 0;
    for (const Run& run : m_runs) count += run.quads.size();
    return count;
}

Rect GlyphBatch::getQuadRect(size_t run, size_t i) const
{
    const Quad& q = m_runs[run].quads[i];
    return Rect(q.bl.position.x, q.bl.position.y, q.tr.position.x - q.bl.position.x,
                q.tr.position.y - q.bl.position.y);
}

}  // namespace ze
