#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/math/Rect.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/Vertex.h"

namespace ze {

class ShaderProgram;
class Texture2D;
class UniformValues;

// How geometry is drawn. Geometry with equal states (same texture, same program, same blend,
// equal uniform values, except values the program reads per vertex: see
// ShaderProgram::setVertexUniforms) shares a draw call.
struct RenderState {
    Texture2D* texture = nullptr;     // null: untextured (the colour-only program by default)
    ShaderProgram* program = nullptr; // null: the built-in program for textured or colour-only
    BlendFunc blend = BlendFunc::alphaPremultiplied();
    const UniformValues* uniforms = nullptr;  // per-node values on top of the program's own
};

// Collects the geometry of one frame and draws it in as few draw calls as the states allow.
// Geometry joins the latest batch of its state when nothing drawn after that batch overlaps it
// (drawing it earlier then changes no pixel), looking back a few batches; otherwise a change of
// state starts a new batch. Without GL (the none back-end) it batches the same way and draws
// nothing.
//
// Positions are in design units (origin bottom-left); the projection maps the design area onto
// the viewport given to beginFrame, so what falls outside it (the show-all borders) stays black.
class Renderer {
public:
    explicit Renderer(bool useGL);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Starts a frame: clears the frame to black and maps the design area onto viewport
    // (frame pixels, origin bottom-left).
    void beginFrame(const Size& framePixels, const Rect& viewport, const Size& designSize);
    // Draws what is still batched.
    void endFrame();

    void addQuad(const Quad& quad, const RenderState& state);
    void addQuads(const Quad* quads, size_t count, const RenderState& state);
    // Indexed triangles (indices relative to vertices), e.g. a radial progress fan.
    void addTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices, size_t indexCount,
                      const RenderState& state);
    // Draws what is batched now (a scissor change or render-to-texture needs this).
    void flush();

    // Clips what is drawn next to a design-space rectangle (intersected with any outer clip).
    void pushScissor(const Rect& designRect);
    void popScissor();

    bool isUsingGL() const;
    const Size& getDesignSize() const;

    // Off: the frames that follow are visited but nothing of them is batched or drawn (a headless
    // run draws only the frames it reads), and the statistics stay those of the last frame drawn.
    void setDrawing(bool drawing);
    bool isDrawing() const;

    unsigned getDrawCallCount() const;  // draw calls of the last frame
    unsigned getQuadCount() const;      // quads drawn in the last frame (none wholly outside the clip)
    // The design-space area the last frame's quads cover inside their clips, each quad counted
    // (overlaps add up): over the design area's, how many times the frame's pixels were filled.
    double getQuadArea() const;
    // Quads of the last frame whose four corners have alpha 0: work spent on nothing visible.
    unsigned getTransparentQuadCount() const;
    // GL errors found at the end of the frames drawn so far (each kind is logged the first time).
    unsigned getGLErrorCount() const;

private:
    struct Impl;
    Impl* m_impl;
};

}  // namespace ze
