#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/render/GLHeaders.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/render/UniformValues.h"

namespace ze {

namespace {

constexpr size_t kMaxVertices = 65536;  // 16-bit indices
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 2, 1, 3};

struct Batch {
    Texture2D* texture;
    ShaderProgram* program;
    BlendFunc blend;
    std::optional<UniformValues> uniforms;
    size_t firstIndex;
    size_t indexCount;
};

bool sameUniforms(const std::optional<UniformValues>& batch, const UniformValues* next)
{
    bool nextEmpty = !next || next->empty();
    if (!batch || batch->empty())
        return nextEmpty;
    return !nextEmpty && *batch == *next;
}

}  // namespace

struct Renderer::Impl {
    bool useGL;
    Size designSize;
    Size framePixels;
    Rect viewport;
    float projection[16] = {};
    uint32_t frameStamp = 0;

    std::vector<V2F_C4B_T2F> vertices;
    std::vector<uint16_t> indices;
    std::vector<Batch> batches;
    std::vector<Rect> scissors;  // frame-pixel rectangles

    unsigned drawCalls = 0, quads = 0;
    unsigned lastDrawCalls = 0, lastQuads = 0;

    GLuint vertexBuffer = 0, indexBuffer = 0;
    uint32_t bufferGeneration = 0;

    ShaderProgram* resolveProgram(const RenderState& state) const
    {
        if (state.program)
            return state.program;
        return ShaderCache::getInstance()->getProgram(state.texture ? ShaderCache::POSITION_TEXTURE_COLOR
                                                                    : ShaderCache::POSITION_COLOR);
    }

    // The batch the next geometry joins, flushing first when its vertices would not fit.
    Batch& batchFor(const RenderState& state, size_t vertexCount, Renderer& renderer)
    {
        if (vertices.size() + vertexCount > kMaxVertices)
            renderer.flush();
        ShaderProgram* program = resolveProgram(state);
        if (!batches.empty()) {
            Batch& last = batches.back();
            if (last.texture == state.texture && last.program == program && last.blend == state.blend &&
                sameUniforms(last.uniforms, state.uniforms))
                return last;
        }
        Batch batch{state.texture, program, state.blend, std::nullopt, indices.size(), 0};
        if (state.uniforms && !state.uniforms->empty())
            batch.uniforms = *state.uniforms;
        batches.push_back(std::move(batch));
        return batches.back();
    }

    void append(const V2F_C4B_T2F* v, size_t vertexCount, const uint16_t* idx, size_t indexCount, Batch& batch)
    {
        size_t base = vertices.size();
        vertices.insert(vertices.end(), v, v + vertexCount);
        for (size_t i = 0; i < indexCount; ++i)
            indices.push_back(static_cast<uint16_t>(base + idx[i]));
        batch.indexCount += indexCount;
    }

    void ensureBuffers()
    {
        if (vertexBuffer && bufferGeneration == RenderDevice::getGeneration())
            return;
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
        bufferGeneration = RenderDevice::getGeneration();
    }

    void applyScissor()
    {
        if (scissors.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const Rect& r = scissors.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(GLint(std::lround(r.getMinX())), GLint(std::lround(r.getMinY())), GLsizei(std::lround(r.size.width)),
                  GLsizei(std::lround(r.size.height)));
    }

    void drawBatches()
    {
        ensureBuffers();
        glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(V2F_C4B_T2F)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint16_t)), indices.data(), GL_STREAM_DRAW);
        const GLsizei stride = sizeof(V2F_C4B_T2F);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_POSITION);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_COLOR);
        glEnableVertexAttribArray(ShaderProgram::VERTEX_ATTRIB_TEX_COORD);
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, position)));
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_COLOR, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, color)));
        glVertexAttribPointer(ShaderProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
        glEnable(GL_BLEND);
        glActiveTexture(GL_TEXTURE0);
        for (Batch& batch : batches) {
            if (!batch.program || !batch.program->use())
                continue;
            batch.program->applyProjection(projection, frameStamp);
            batch.program->applyOwnUniforms();
            if (batch.uniforms)
                batch.program->applyNodeUniforms(*batch.uniforms);
            glBindTexture(GL_TEXTURE_2D, batch.texture ? batch.texture->getName() : 0);
            glBlendFunc(batch.blend.src, batch.blend.dst);
            glDrawElements(GL_TRIANGLES, GLsizei(batch.indexCount), GL_UNSIGNED_SHORT,
                           reinterpret_cast<const void*>(batch.firstIndex * sizeof(uint16_t)));
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }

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
    m_impl->vertices.reserve(4096);
    m_impl->indices.reserve(6144);
}

Renderer::~Renderer()
{
    if (m_impl->vertexBuffer && m_impl->useGL && RenderDevice::isAvailable() &&
        m_impl->bufferGeneration == RenderDevice::getGeneration()) {
        glDeleteBuffers(1, &m_impl->vertexBuffer);
        glDeleteBuffers(1, &m_impl->indexBuffer);
    }
    delete m_impl;
}

void Renderer::beginFrame(const Size& framePixels, const Rect& viewport, const Size& designSize)
{
    Impl& d = *m_impl;
    d.vertices.clear();
    d.indices.clear();
    d.batches.clear();
    d.scissors.clear();
    d.drawCalls = d.quads = 0;
    d.framePixels = framePixels;
    d.viewport = viewport;
    d.designSize = designSize;
    if (++d.frameStamp == 0)
        d.frameStamp = 1;
    float w = designSize.width > 0 ? designSize.width : 1, h = designSize.height > 0 ? designSize.height : 1;
    float* m = d.projection;
    std::fill(m, m + 16, 0.f);
    m[0] = 2 / w;
    m[5] = 2 / h;
    m[10] = -1;
    m[12] = -1;
    m[13] = -1;
    m[15] = 1;
    if (!d.useGL)
        return;
    RenderDevice::bindScreenFramebuffer();
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glViewport(0, 0, GLsizei(framePixels.width), GLsizei(framePixels.height));
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    glViewport(GLint(std::lround(viewport.getMinX())), GLint(std::lround(viewport.getMinY())),
               GLsizei(std::lround(viewport.size.width)), GLsizei(std::lround(viewport.size.height)));
}

void Renderer::endFrame()
{
    flush();
    m_impl->lastDrawCalls = m_impl->drawCalls;
    m_impl->lastQuads = m_impl->quads;
}

void Renderer::addQuad(const Quad& quad, const RenderState& state)
{
    Batch& batch = m_impl->batchFor(state, 4, *this);
    m_impl->append(&quad.bl, 4, kQuadIndices, 6, batch);
    ++m_impl->quads;
}

void Renderer::addQuads(const Quad* quads, size_t count, const RenderState& state)
{
    for (size_t i = 0; i < count; ++i)
        addQuad(quads[i], state);
}

void Renderer::addTriangles(const V2F_C4B_T2F* vertices, size_t vertexCount, const uint16_t* indices,
                            size_t indexCount, const RenderState& state)
{
    if (vertexCount == 0 || indexCount == 0 || vertexCount > kMaxVertices)
        return;
    Batch& batch = m_impl->batchFor(state, vertexCount, *this);
    m_impl->append(vertices, vertexCount, indices, indexCount, batch);
}

void Renderer::flush()
{
    Impl& d = *m_impl;
    for (const Batch& batch : d.batches)
        if (batch.indexCount > 0)
            ++d.drawCalls;
    if (d.useGL && !d.batches.empty())
        d.drawBatches();
    d.vertices.clear();
    d.indices.clear();
    d.batches.clear();
}

void Renderer::pushScissor(const Rect& designRect)
{
    flush();
    Impl& d = *m_impl;
    Rect r = d.designToFrame(designRect);
    if (!d.scissors.empty()) {
        const Rect& outer = d.scissors.back();
        float minX = std::max(r.getMinX(), outer.getMinX()), minY = std::max(r.getMinY(), outer.getMinY());
        float maxX = std::min(r.getMaxX(), outer.getMaxX()), maxY = std::min(r.getMaxY(), outer.getMaxY());
        r = Rect(minX, minY, std::max(0.f, maxX - minX), std::max(0.f, maxY - minY));
    }
    d.scissors.push_back(r);
    if (d.useGL)
        d.applyScissor();
}

void Renderer::popScissor()
{
    flush();
    Impl& d = *m_impl;
    if (!d.scissors.empty())
        d.scissors.pop_back();
    if (d.useGL)
        d.applyScissor();
}

bool Renderer::isUsingGL() const
{
    return m_impl->useGL;
}

const Size& Renderer::getDesignSize() const
{
    return m_impl->designSize;
}

unsigned Renderer::getDrawCallCount() const
{
    return m_impl->lastDrawCalls;
}

unsigned Renderer::getQuadCount() const
{
    return m_impl->lastQuads;
}

}  // namespace ze
