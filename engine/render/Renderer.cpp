/*
 * Collects a frame's triangles on the CPU, groups them into batches of equal state and hands those
 * to OpenGL as indexed draws. Geometry enters through the add calls, is dropped when it lies
 * outside the clip, and is otherwise appended to vertex storage that the batches share. flush
 * uploads that storage, draws the batches in order and empties it; it runs when the frame ends,
 * when the scissor changes and when new geometry does not fit. Adding belongs between beginFrame
 * and endFrame, since beginFrame resets batches, clip stacks and counters. endFrame copies the
 * counters aside, so readers see a finished frame.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UniformValues.h"

namespace ze {

namespace {

// Vertices 0 to 65535 are exactly what a uint16_t can number, so base + index in Impl::add does
// not wrap as long as the given indices stay below the geometry's vertex count.
constexpr size_t kMaxVertices = 65536;  // 16-bit indices
// Triangles 0-1-2 and 2-1-3 share the edge 1-2. Impl::add shifts them by the quad's first vertex:
// a quad starting at vertex 8 gets 8, 9, 10, 10, 9, 11.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
// How many batches back new geometry may join one with its state, past batches it does not overlap.
constexpr size_t kJoinWindow = 16;
// A lost context may report errors for ever: the end of a frame reads this many at most.
constexpr int kMaxErrorsReadPerFrame = 8;

// An axis-aligned box in design space.
struct Bounds {
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    // Without this flag the zeros of a default box would pull the origin into a union.
    bool empty = true;

    void add(const Bounds& b)
    {
        if (b.empty)
            return;
        if (empty) {
            *this = b;
            return;
        }
        minX = std::min(minX, b.minX), minY = std::min(minY, b.minY);
        maxX = std::max(maxX, b.maxX), maxY = std::max(maxY, b.maxY);
    }
    // Touching counts as overlapping: only a gap proves the two draw no common pixel.
    bool overlaps(const Bounds& b) const
    {
        return !empty && !b.empty && minX <= b.maxX && b.minX <= maxX && minY <= b.maxY && b.minY <= maxY;
    }
    // The box both cover (empty when they do not meet).
    Bounds intersection(const Bounds& b) const
    {
        Bounds i{std::max(minX, b.minX), std::max(minY, b.minY), std::min(maxX, b.maxX), std::min(maxY, b.maxY), false};
        // Boxes that merely touch give a box of zero area that is not empty, in step with
        // overlaps: a maxX of 10 against a minX of 10 yields minX = maxX = 10.
        i.empty = empty || b.empty || i.minX > i.maxX || i.minY > i.maxY;
        return i;
    }
    float area() const { return empty ? 0 : (maxX - minX) * (maxY - minY); }
    static Bounds of(const V2F_C4B_T2F* v, size_t count)
    {
        Bounds b;
        for (size_t i = 0; i < count; ++i)
            b.add({v[i].position.x, v[i].position.y, v[i].position.x, v[i].position.y, false});
        return b;
    }
};

// Geometry of one state, drawn by one glDrawElements. The texture and program are raw pointers, so
// both must stay alive until the flush that draws the batch; the uniform values are a copy.
struct Batch {
    Texture2D* texture = nullptr;
    ShaderProgram* program = nullptr;
    BlendFunc blend;
    std::optional<UniformValues> uniforms;
    std::vector<uint16_t> indices;  // into the frame's vertices
    Bounds bounds;
    size_t firstIndex = 0;  // in the index buffer, when drawn
};

// Whether geometry with next's uniform values joins a batch of program holding batchValues.
// Values the program reads per vertex never split a batch.
bool sameUniforms(const std::optional<UniformValues>& batchValues, const UniformValues* next,
                  const ShaderProgram& program)
{
    // Missing values compare as an empty set, so geometry with a null pointer and geometry with an
    // empty UniformValues share a batch.
    static const UniformValues none;
    const UniformValues& a = batchValues ? *batchValues : none;
    const UniformValues& b = next ? *next : none;
    if (!program.hasVertexUniforms())
        return a == b;
    // Values read per vertex travel in the vertex data, so a difference in them needs no separate
    // draw; the remaining ones are set once per draw and must match.
    return a.equalsIgnoring(b, [&](const std::string& name) { return program.isVertexUniform(name); });
}

}  // namespace

// Two groups of fields move together. vertices, vertexUniforms and the live batches are filled by
// add and emptied by clearGeometry, because the indices in a batch mean nothing without the
// vertices they point into. scissors and clips are pushed and popped in pairs, so their tops
// describe the same clip in two coordinate systems.
struct Renderer::Impl {
    bool useGL;
    Size designSize;
    Size framePixels;
    Rect viewport;
    float projection[16] = {};
    // Changes with each drawn frame. Programs compare it with the stamp of their last projection
    // upload to skip repeated ones.
    uint32_t frameStamp = 0;

    std::vector<V2F_C4B_T2F> vertices;
    // Per-vertex uniform values, parallel to vertices (vertexUniformStride floats each) from the
    // first geometry of a program that reads some; zeros for other geometry.
    std::vector<float> vertexUniforms;
    // Zero until a program that reads uniforms per vertex draws; from then to the next flush it is
    // fixed.
    unsigned vertexUniformStride = 0;
    // Batches of this flush in drawing order; the vector keeps spent batches for reuse.
    std::vector<Batch> batches;
    // Entries of batches from this position on are spent ones, with stale contents that batchFor
    // overwrites.
    size_t batchCount = 0;
    std::vector<uint16_t> indices;  // every batch's indices, in drawing order, when drawn
    std::vector<Rect> scissors;     // frame-pixel rectangles
    std::vector<Bounds> clips;      // the same clips in design space

    unsigned drawCalls = 0, quads = 0, transparentQuads = 0;
    unsigned lastDrawCalls = 0, lastQuads = 0, lastTransparentQuads = 0;
    double quadArea = 0, lastQuadArea = 0;
    bool drawing = true;
    bool skippingFrame = false;  // the frame under way began while drawing was off
    unsigned glErrors = 0;
    std::vector<GLenum> loggedErrors;

    GLuint vertexBuffer = 0, indexBuffer = 0, vertexUniformBuffer = 0;
    uint32_t bufferGeneration = 0;

    ShaderProgram* resolveProgram(const RenderState& state) const
    {
        if (state.program)
            return state.program;
        return ShaderCache::getInstance()->getProgram(state.texture ? ShaderCache::POSITION_TEXTURE_COLOR
                                                                    : ShaderCache::POSITION_COLOR);
    }

    // Takes the resolved program, so geometry that names a built-in program itself matches
    // geometry that left the program null.
    static bool sameState(const Batch& batch, const RenderState& state, ShaderProgram* program)
    {
        return batch.texture == state.texture && batch.program == program && batch.blend == state.blend &&
               (!program || sameUniforms(batch.uniforms, state.uniforms, *program));
    }

    // The batch that new geometry with bounds joins: the latest batch of the same state that
    // nothing drawn after it overlaps, within the last kJoinWindow batches (drawing the geometry
    // earlier then changes no pixel), else a new batch. Flushes first when the vertices would
    // not fit.
    Batch& batchFor(const RenderState& state, size_t vertexCount, const Bounds& bounds, Renderer& renderer)
    {
        ShaderProgram* program = resolveProgram(state);
        // vertexUniforms has a single stride per flush, so a program with another non-zero stride
        // has to start a new one. Programs without per-vertex uniforms pass 0 and fit beside
        // either.
        const unsigned stride = program && program->hasVertexUniforms() ? program->getVertexUniformFloats() : 0;
        if (vertices.size() + vertexCount > kMaxVertices || (stride && vertexUniformStride && stride != vertexUniformStride))
            renderer.flush();
        // Example: batches A then B are waiting and a new quad has A's state. If it does not meet
        // B it joins A and two draws remain; if it meets B, drawing it with A would put it
        // underneath, so the search stops and a third batch starts. The state is tested before the
        // overlap because joining a batch appends after its own geometry and keeps the order.
        // After a flush batchCount is 0 and the loop does not run.
        for (size_t back = 0; back < std::min(batchCount, kJoinWindow); ++back) {
            Batch& candidate = batches[batchCount - 1 - back];
            if (sameState(candidate, state, program))
                return candidate;
            if (candidate.bounds.overlaps(bounds))
                break;
        }
        if (batchCount == batches.size())
            batches.emplace_back();
        // A reused entry still holds the state, indices and bounds of an earlier flush, so each
        // field that matters before drawing is set again here. Clearing the index vector keeps its
        // capacity.
        Batch& batch = batches[batchCount++];
        batch.texture = state.texture;
        batch.program = program;
        batch.blend = state.blend;
        batch.uniforms.reset();
        // Copied, so the caller's values may change or go away before the flush. An empty set is
        // left unset, which spares the upload step in useProgramFor.
        if (state.uniforms && !state.uniforms->empty())
            batch.uniforms = *state.uniforms;
        batch.indices.clear();
        batch.bounds = Bounds();
        return batch;
    }

    // False when the geometry is wholly outside the clip, or outside the design area (which the
    // GL viewport clips to): it would change no pixel, so a long scrolled map or list draws only
    // what its window shows.
    bool add(const V2F_C4B_T2F* v, size_t vertexCount, const Bounds& bounds, const uint16_t* idx,
             size_t indexCount, const RenderState& state, Renderer& renderer)
    {
        // Tested before batchFor, so geometry that cannot be seen neither starts a batch nor
        // forces a flush.
        if (!clip().overlaps(bounds))
            return false;
        Batch& batch = batchFor(state, vertexCount, bounds, renderer);
        // Must be read after batchFor, which may flush and bring the vertex count back to 0.
        const size_t base = vertices.size();
        vertices.insert(vertices.end(), v, v + vertexCount);
        for (size_t i = 0; i < indexCount; ++i)
            batch.indices.push_back(static_cast<uint16_t>(base + idx[i]));
        batch.bounds.add(bounds);
        // Runs after the vertices are inserted, because it works out the earlier vertex count by
        // subtracting vertexCount.
        appendVertexUniforms(batch.program, state.uniforms, vertexCount);
        return true;
    }

    Bounds designArea() const { return {0, 0, designSize.width, designSize.height, false}; }
    Bounds clip() const { return clips.empty() ? designArea() : clips.back(); }

    // The design-space area a quad (a parallelogram, within bounds) covers inside the clip; its
    // share inside is taken from its bounds, which is exact for quads that are not rotated.
    float coveredArea(const Quad& q, const Bounds& bounds) const
    {
        const float boundsArea = bounds.area();
        // A quad collapsed to a line or point has no bounding area; returning here avoids dividing
        // by zero below.
        if (boundsArea <= 0)
            return 0;
        const float ax = q.br.position.x - q.bl.position.x, ay = q.br.position.y - q.bl.position.y;
        const float bx = q.tl.position.x - q.bl.position.x, by = q.tl.position.y - q.bl.position.y;
        // The cross product of the two edges from bl is the parallelogram's area. A 100 by 50 quad
        // with half its bounds inside the clip gives 5000 * 0.5 = 2500.
        return std::fabs(ax * by - ay * bx) * (bounds.intersection(clip()).area() / boundsArea);
    }

    // Keeps vertexUniforms parallel to vertices once a program reading uniforms per vertex has
    // drawn: that program's values (the geometry's own, else the program's, else zeros) for its
    // vertices, zeros for the others.
    void appendVertexUniforms(const ShaderProgram* program, const UniformValues* values, size_t vertexCount)
    {
        const bool reads = program && program->hasVertexUniforms();
        // As long as no program in this flush reads per-vertex values, nothing is stored and
        // ordinary geometry costs no extra memory.
        if (!reads && vertexUniformStride == 0)
            return;
        if (vertexUniformStride == 0) {
            vertexUniformStride = program->getVertexUniformFloats();
            // Backfills zeros for the vertices added earlier in this flush. With 12 earlier
            // vertices, a new quad and a stride of 4, vertices.size() is already 16, so (16 - 4) *
            // 4 = 48 floats are written before the quad's own 16.
            vertexUniforms.assign((vertices.size() - vertexCount) * vertexUniformStride, 0.f);
        }
        const size_t first = vertexUniforms.size();
        if (!reads) {
            vertexUniforms.resize(first + vertexCount * vertexUniformStride, 0.f);
            return;
        }
        // Writes the first vertex's values in the order of getVertexUniforms. pointVertexUniforms
        // walks the same list to compute its offsets, so the two must keep the same order and
        // sizes.
        for (const ShaderProgram::VertexUniform& u : program->getVertexUniforms()) {
            const float* floats = values ? values->getFloats(u.name) : nullptr;
            if (!floats)
                floats = program->getUniformValues().getFloats(u.name);
            const unsigned count = UniformValues::floatCount(u.type);
            if (floats)
                vertexUniforms.insert(vertexUniforms.end(), floats, floats + count);
            else
                vertexUniforms.resize(vertexUniforms.size() + count, 0.f);
        }
        vertexUniforms.reserve(first + vertexCount * vertexUniformStride);
        // The values are constant over one piece of geometry, so the remaining vertices repeat the
        // first one's floats.
        for (size_t i = 1; i < vertexCount; ++i)
            for (size_t k = 0; k < vertexUniformStride; ++k)
                vertexUniforms.push_back(vertexUniforms[first + k]);
    }

    void ensureBuffers()
    {
        // Buffer names belong to one context. When the generation has moved on, the old names are
        // meaningless and are overwritten without being deleted.
        if (vertexBuffer && bufferGeneration == RenderDevice::getGeneration())
            return;
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        glGenBuffers(1, &vertexUniformBuffer);
        bufferGeneration = RenderDevice::getGeneration();
    }

    void applyScissor()
    {
        // With no clip left the test is switched off; the viewport and projection still confine
        // drawing to the design area.
        if (scissors.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const Rect& r = scissors.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::lround(r.getMinX())), GLint(std::lround(r.getMinY())), GLsizei(std::lround(r.size.width)),
                  GLsizei(std::lround(r.size.height)));
    }

    // Points (enable) or disables the attributes carrying program's per-vertex uniforms; a
    // matrix takes one attribute per column.
    void pointVertexUniforms(const ShaderProgram& program, bool enable)
    {
        // Needs vertexUniforms uploaded already. While enabling, vertexUniformBuffer has to be
        // bound, since glVertexAttribPointer records the buffer bound at the time of the call.
        const GLsizei stride = GLsizei(vertexUniformStride * sizeof(float));
        size_t offset = 0;
        GLuint location = ShaderProgram::FIRST_VERTEX_UNIFORM_ATTRIB;
        glBindBuffer(GL_ARRAY_BUFFER, vertexUniformBuffer);
        for (const ShaderProgram::VertexUniform& u : program.getVertexUniforms()) {
            const uint32_t columns = ShaderProgram::attributeSlots(u.type);
            // A Mat3 has 9 floats in 3 columns, so it becomes three attributes of 3 floats, 12
            // bytes apart; a Vec4 is one attribute of 4 floats.
            const GLint rows = GLint(UniformValues::floatCount(u.type) / columns);
            for (uint32_t c = 0; c < columns; ++c, ++location, offset += size_t(rows) * sizeof(float)) {
                if (!enable) {
                    glDisableVertexAttribArray(location);
                    continue;
                }
                glEnableVertexAttribArray(location);
                glVertexAttribPointer(location, rows, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
            }
        }
        // Puts the main vertex buffer back, which is the binding drawBatches set up and works
        // with.
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    }

    // Makes the program that draws batch current with its uniforms: the per-vertex build for a
    // program that has one. Null when it cannot be used.
    ShaderProgram* useProgramFor(const Batch& batch) const
    {
        ShaderProgram* program = batch.program;
        if (!program)
            return nullptr;
        ShaderProgram* drawing = program->hasVertexUniforms() ? program->getVertexUniformBuild() : program;
        if (!drawing || !drawing->use())
            return nullptr;
        // use has to come first, because glUniform calls act on the current program. The later
        // sets override the earlier: the drawing program's own values, then those of the original
        // program when a per-vertex build stands in for it, then the batch's.
        drawing->applyProjection(projection, frameStamp);
        drawing->applyOwnUniforms();
        if (drawing != program)
            drawing->applyNodeUniforms(program->getUniformValues());
        if (batch.uniforms)
            drawing->applyNodeUniforms(*batch.uniforms);
        return drawing;
    }

    void uploadGeometry()
    {
        // Joins the batches' indices into one buffer, so a single upload serves the whole flush.
        // Batches of 6, 12 and 6 indices start at 0, 6 and 18; drawBatches turns the last into a
        // byte offset of 36.
        indices.clear();
        for (size_t i = 0; i < batchCount; ++i) {
            batches[i].firstIndex = indices.size();
            indices.insert(indices.end(), batches[i].indices.begin(), batches[i].indices.end());
        }
        // Has to precede the binds, as it may replace the buffer names.
        ensureBuffers();
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V2F_C4B_T2F)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STREAM_DRAW);
        if (!vertexUniforms.empty()) {
            glBindBuffer(GL_ARRAY_BUFFER, vertexUniformBuffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertexUniforms.size() * sizeof(float)), vertexUniforms.data(),
                         GL_STREAM_DRAW);
            glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        }
    }

    void drawBatches()
    {
        uploadGeometry();
        const GLsizei stride = sizeof(V2F_C4B_T2F);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
        // These pointers refer to the buffer uploadGeometry left bound, and hold for the whole
        // loop because the vertex layout is the same for each batch.
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, position)));
        // GL_TRUE normalises the colour bytes, so 255 reaches the shader as 1.0.
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
        // Reads two floats starting at u, so the second texture coordinate must directly follow u
        // in V2F_C4B_T2F.
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        for (size_t i = 0; i < batchCount; ++i) {
            const Batch& batch = batches[i];
            // A batch whose program cannot be used is skipped, and the others still draw.
            ShaderProgram* program = batch.indices.empty() ? nullptr : useProgramFor(batch);
            if (!program)
                continue;
            // useProgramFor returns a different program exactly when the per-vertex build stands
            // in, and that build needs the extra attributes.
            const bool perVertex = program != batch.program;
            if (perVertex)
                pointVertexUniforms(*batch.program, true);
            glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->getNameForDrawing() : 0);
            glBlendFunc(batch.blend.src, batch.blend.dst);
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indices.size()), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(batch.firstIndex * sizeof(uint16_t)));
            // Switched off again so that the next batch, perhaps with an ordinary program, does
            // not fetch from these attributes.
            if (perVertex)
                pointVertexUniforms(*batch.program, false);
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

    // Keeps the Batch objects and the vectors' memory for the next flush. Resetting the stride
    // lets that flush take a program with a different per-vertex layout.
    void clearGeometry()
    {
        vertices.clear();
        vertexUniforms.clear();
        vertexUniformStride = 0;
        batchCount = 0;
    }

    void checkErrors()
    {
        // glGetError hands back one recorded error per call, so it is read until it reports none
        // or the limit is reached.
        for (int i = 0; i < kMaxErrorsReadPerFrame; ++i) {
            const GLenum error = glGetError();
            if (error == GL_NO_ERROR)
                return;
            ++glErrors;
            if (std::find(loggedErrors.begin(), loggedErrors.end(), error) != loggedErrors.end())
                continue;
            loggedErrors.push_back(error);
            log("Renderer: GL error 0x%04x at the end of a frame (later ones of this kind are only counted)",
                unsigned(error));
        }
    }

    // Scales and shifts by the viewport. With a 480 by 320 design area and a 960 by 640 viewport
    // at (0, 40), the rectangle (10, 10, 100, 50) becomes (20, 60, 200, 100). A design size of
    // zero or less scales by 1.
    Rect designToFrame(const Rect& r) const
    {
        float sx = designSize.width > 0 ? viewport.size.width / designSize.width : 1;
        float sy = designSize.height > 0 ? viewport.size.height / designSize.height : 1;
        return Rect(viewport.getMinX() + r.getMinX() * sx, viewport.getMinY() + r.getMinY() * sy, r.size.width * sx,
                    r.size.height * sy);
    }
};

Renderer::Renderer(bool useGL) : m_impl(new Impl())
{
    m_impl->useGL = useGL && RenderDevice::isAvailable();
    // Room for 1024 quads before the vectors grow: 1024 * 4 vertices and 1024 * 6 indices.
    m_impl->vertices.reserve(4096);
    m_impl->indices.reserve(6144);
}

Renderer::~Renderer()
{
    // Deletes the buffers while the context that made them is still the current one; after a
    // change of generation the same numbers could name other buffers.
    if (m_impl->vertexBuffer && m_impl->useGL && RenderDevice::isAvailable() &&
        m_impl->bufferGeneration == RenderDevice::getGeneration()) {
        glDeleteBuffers(1, &m_impl->vertexBuffer);
        glDeleteBuffers(1, &m_impl->indexBuffer);
        glDeleteBuffers(1, &m_impl->vertexUniformBuffer);
    }
    delete m_impl;
}

void Renderer::beginFrame(const Size& framePixels, const Rect& viewport, const Size& designSize)
{
    Impl& d = *m_impl;
    // Fixed here for the whole frame, so a setDrawing call halfway through cannot leave the frame
    // partly batched or the clip stacks uneven.
    d.skippingFrame = !d.drawing;
    if (d.skippingFrame)
        return;
    d.clearGeometry();
    d.scissors.clear();
    d.clips.clear();
    d.drawCalls = d.quads = d.transparentQuads = 0;
    d.quadArea = 0;
    d.framePixels = framePixels;
    d.viewport = viewport;
    d.designSize = designSize;
    // Stamp 0 is skipped when the counter wraps, because a freshly built program uses 0 to mean
    // that it has no projection yet.
    if (++d.frameStamp == 0)
        d.frameStamp = 1;
    float w = designSize.width > 0 ? designSize.width : 1, h = designSize.height > 0 ? designSize.height : 1;
    float* m = d.projection;
    std::fill(m, m + 16, 0.f);
    // An orthographic matrix in column-major order, with the translation in elements 12 and 13.
    // For a width of 480, x = 0 maps to -1 and x = 480 to 2 - 1 = 1.
    m[0] = 2 / w;
    m[5] = 2 / h;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
    if (!d.useGL)
        return;
    RenderDevice::bindScreenFramebuffer();
    // glClear obeys the scissor test, so a clip left on from earlier drawing would keep part of
    // the frame from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, GLsizei(framePixels.width), GLsizei(framePixels.height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Set after the clear; from here on the projection's -1 to 1 range covers the viewport, not
    // the whole frame.
    glViewport(GLint(std::lround(viewport.getMinX())), GLint(std::lround(viewport.getMinY())),
               GLsizei(std::lround(viewport.size.width)), GLsizei(std::lround(viewport.size.height)));
}

void Renderer::endFrame()
{
    Impl& d = *m_impl;
    if (d.skippingFrame)
        return;
    // Must come before the copies below, since it adds the waiting batches to drawCalls.
    flush();
    d.lastDrawCalls = d.drawCalls;
    d.lastQuads = d.quads;
    d.lastTransparentQuads = d.transparentQuads;
    d.lastQuadArea = d.quadArea;
    if (!d.useGL)
        return;
    d.checkErrors();
    // Presenting a frame is what keeps a driver from queueing frame after frame; a frame drawn
    // into a framebuffer object is never presented, so it is finished here.
    if (RenderDevice::getScreenFramebuffer() != 0)
        glFinish();
}

void Renderer::addQuad(const Quad& quad, const RenderState& state)
{
    if (m_impl->skippingFrame)
        return;
    // Reads the corners as an array of four vertices starting at bl, so Quad has to keep them
    // contiguous with bl first.
    const Bounds bounds = Bounds::of(&quad.bl, 4);
    if (!m_impl->add(&quad.bl, 4, bounds, kQuadIndices, 6, state, *this))
        return;
    ++m_impl->quads;
    m_impl->quadArea += m_impl->coveredArea(quad, bounds);
    if (quad.bl.color.a == 0 && quad.br.color.a == 0 && quad.tl.color.a == 0 && quad.tr.color.a == 0)
        ++m_impl->transparentQuads;
}

void Renderer::addQuads(const Quad* quads, size_t count, const RenderState& state)
{
    for (size_t i = 0; i < count; ++i)
        addQuad(quads[i], state);
}

void Renderer::addTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount, const RenderState& state)
{
    // Geometry above the vertex limit would not fit even after a flush, so it is dropped. Indices
    // are not checked against vertexCount; the caller keeps them below it. Triangles do not count
    // in the quad statistics.
    if (m_impl->skippingFrame || vertexCount == 0 || indexCount == 0 || vertexCount > kMaxVertices)
        return;
    m_impl->add(vertices, vertexCount, Bounds::of(vertices, vertexCount), indices, indexCount, state, *this);
}

void Renderer::flush()
{
    Impl& d = *m_impl;
    if (d.skippingFrame)
        return;
    // Counted from the batches and not from GL, so the number is the same without a GL back-end.
    for (size_t i = 0; i < d.batchCount; ++i)
        if (!d.batches[i].indices.empty())
            ++d.drawCalls;
    if (d.useGL && d.batchCount > 0)
        d.drawBatches();
    d.clearGeometry();
}

void Renderer::pushScissor(const Rect& designRect)
{
    Impl& d = *m_impl;
    if (d.skippingFrame)
        return;
    // Geometry already batched belongs to the previous clip, so it is drawn before the scissor
    // changes.
    flush();
    Rect r = d.designToFrame(designRect);
    if (!d.scissors.empty()) {
        const Rect& outer = d.scissors.back();
        float minX = std::max(r.getMinX(), outer.getMinX()), minY = std::max(r.getMinY(), outer.getMinY());
        float maxX = std::min(r.getMaxX(), outer.getMaxX()), maxY = std::min(r.getMaxY(), outer.getMaxY());
        // When the rectangles do not meet, the differences are negative; they are raised to 0
        // because glScissor rejects negative sizes.
        r = Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
    }
    d.scissors.push_back(r);
    const Bounds rect{designRect.getMinX(), designRect.getMinY(), designRect.getMaxX(), designRect.getMaxY(), false};
    // With no outer clip, clip() gives the design area, so the culling box does not reach beyond
    // it.
    d.clips.push_back(rect.intersection(d.clip()));
    if (d.useGL)
        d.applyScissor();
}

void Renderer::popScissor()
{
    Impl& d = *m_impl;
    if (d.skippingFrame)
        return;
    // Draws the geometry added inside the clip while its scissor is still set.
    flush();
    if (!d.scissors.empty())
        d.scissors.pop_back();
    if (!d.clips.empty())
        d.clips.pop_back();
    // Restores the outer rectangle, or turns the test off when none is left.
    if (d.useGL)
        d.applyScissor();
}

bool Renderer::isUsingGL() const
{
    return m_impl->useGL;
}

// Takes effect at the next beginFrame, which copies the flag into skippingFrame.
void Renderer::setDrawing(bool drawing)
{
    m_impl->drawing = drawing;
}

bool Renderer::isDrawing() const
{
    return m_impl->drawing;
}

// Refers to the stored size, which changes at the next beginFrame that is not skipped.
const Size& Renderer::getDesignSize() const
{
    return m_impl->designSize;
}

// During a frame this still gives the previous drawn frame's figure, as endFrame is what updates
// it.
unsigned Renderer::getDrawCallCount() const
{
    return m_impl->lastDrawCalls;
}

unsigned Renderer::getQuadCount() const
{
    return m_impl->lastQuads;
}

double Renderer::getQuadArea() const
{
    return m_impl->lastQuadArea;
}

unsigned Renderer::getTransparentQuadCount() const
{
    return m_impl->lastTransparentQuads;
}

// A running total, unlike the per-frame counters: beginFrame does not reset it.
unsigned Renderer::getGLErrorCount() const
{
    return m_impl->glErrors;
}

}  // namespace ze
