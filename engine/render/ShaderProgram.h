#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/UniformValues.h"

namespace ze {

// A GLSL ES 1.00 program. Every program sees the same vertex layout and standard uniforms:
//
//   attribute vec2 a_position;   design-space position (after the node transform)
//   attribute vec4 a_color;      vertex colour, 0..1, premultiplied by the opacity
//   attribute vec2 a_texCoord;   texture coordinate, v = 0 at the image's top row
//   uniform mat4 u_MVPMatrix;    design space to clip space, set by the renderer for each frame
//   uniform sampler2D u_texture; the quad's texture, always unit 0
//
// A fragment source without a precision statement gets `precision highp float;` in front.
// Without GL (RenderDevice::isAvailable() false) a program keeps its sources and uniform
// values and compiles nothing; it is compiled when it is first used with a context, and again
// after the context changes.
class ShaderProgram : public Ref {
public:
    static constexpr const char* ATTRIBUTE_POSITION = "a_position";
    static constexpr const char* ATTRIBUTE_COLOR = "a_color";
    static constexpr const char* ATTRIBUTE_TEX_COORD = "a_texCoord";
    static constexpr const char* UNIFORM_MVP_MATRIX = "u_MVPMatrix";
    static constexpr const char* UNIFORM_TEXTURE = "u_texture";
    enum AttributeIndex : uint32_t { VERTEX_ATTRIB_POSITION = 0, VERTEX_ATTRIB_COLOR = 1, VERTEX_ATTRIB_TEX_COORD = 2 };

    // Null (with a log line naming the file or the compile error) when a file is missing or,
    // with GL, when the program does not compile or link.
    static ShaderProgram* createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    static ShaderProgram* createWithSource(const std::string& vertexSource, const std::string& fragmentSource);
    ShaderProgram() = default;
    ~ShaderProgram() override;
    bool initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile);
    bool initWithSource(const std::string& vertexSource, const std::string& fragmentSource);

    // Makes the program current (compiling it first when needed); false when it cannot be.
    bool use();
    bool isCompiled() const;
    uint32_t getProgramId() const { return m_program; }

    // -1 without GL or when the program has no such active uniform.
    int getUniformLocation(const std::string& name);

    // The program's own uniform values, uploaded whenever it is next used for drawing. Values a
    // node sets for itself only (Sprite::getUniformValues) take precedence over these.
    void setUniformFloat(const std::string& name, float value) { m_values.setFloat(name, value); m_valuesDirty = true; }
    void setUniformVec2(const std::string& name, float x, float y) { m_values.setVec2(name, x, y); m_valuesDirty = true; }
    void setUniformVec3(const std::string& name, float x, float y, float z) { m_values.setVec3(name, x, y, z); m_valuesDirty = true; }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w) { m_values.setVec4(name, x, y, z, w); m_valuesDirty = true; }
    void setUniformMat3(const std::string& name, const float* m) { m_values.setMat3(name, m); m_valuesDirty = true; }
    void setUniformMat4(const std::string& name, const float* m) { m_values.setMat4(name, m); m_valuesDirty = true; }
    void setUniformInt(const std::string& name, int value) { m_values.setInt(name, value); m_valuesDirty = true; }
    const UniformValues& getUniformValues() const { return m_values; }

    // Uniforms the program can also read per vertex, so that quads whose values differ only in
    // them still share a draw call. The renderer draws such quads with a second build of the same
    // sources, compiled with `#define ZE_VERTEX_UNIFORMS`, in which each of these uniforms is
    // read from the attribute named like it with "a_" for "u_" (u_hue: attribute a_hue of the
    // same type); the renderer fills those attributes with every quad's own values.
    struct VertexUniform {
        std::string name;
        UniformValues::Type type;
    };
    void setVertexUniforms(std::vector<VertexUniform> uniforms);
    const std::vector<VertexUniform>& getVertexUniforms() const { return m_vertexUniforms; }
    bool hasVertexUniforms() const { return !m_vertexUniforms.empty(); }
    // Attribute locations a value of type takes: one per matrix column, else one. The vertex
    // uniforms take consecutive locations after the standard attributes, in the order given.
    static uint32_t attributeSlots(UniformValues::Type type);
    static constexpr uint32_t FIRST_VERTEX_UNIFORM_ATTRIB = VERTEX_ATTRIB_TEX_COORD + 1;
    bool isVertexUniform(const std::string& name) const;
    unsigned getVertexUniformFloats() const { return m_vertexUniformFloats; }
    // The build reading the vertex uniforms as attributes (null when the program has none).
    ShaderProgram* getVertexUniformBuild() const { return m_vertexUniformBuild; }

    const std::string& getVertexSource() const { return m_vertexSource; }
    const std::string& getFragmentSource() const { return m_fragmentSource; }

    // Renderer side: upload the program's own values when they changed or a node's values
    // replaced some of them, a node's values, the projection when it differs from the last one
    // uploaded, and one value to a location.
    void applyOwnUniforms();
    void applyNodeUniforms(const UniformValues& values);
    void applyProjection(const float* matrix4, uint32_t frameStamp);
    void uploadUniform(int location, UniformValues::Type type, const float* floats, int intValue);

private:
    bool build();
    void destroy();
    void releaseVertexUniformBuild();

    std::string m_vertexSource, m_fragmentSource;
    uint32_t m_program = 0;
    uint32_t m_generation = 0;  // the context generation m_program belongs to
    bool m_buildFailed = false;
    std::unordered_map<std::string, int> m_locations;
    UniformValues m_values;
    bool m_valuesDirty = false;
    uint32_t m_projectionStamp = 0;

    std::vector<VertexUniform> m_vertexUniforms;
    unsigned m_vertexUniformFloats = 0;
    ShaderProgram* m_vertexUniformBuild = nullptr;  // owned
    std::vector<std::pair<std::string, uint32_t>> m_extraAttributes;  // bound at link
};

}  // namespace ze
