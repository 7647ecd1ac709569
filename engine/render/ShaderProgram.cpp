/*
 * Compiles and links GL programs from source and feeds them uniforms. Sources are kept, so a
 * program can be initialised without a context and built by use at the first draw, or built again
 * when RenderDevice's generation shows a new context. use has to succeed before the apply methods
 * run, because glUniform calls act on the current program. A dirty flag and a projection stamp let
 * repeated draws skip uploads. setVertexUniforms adds a second build of the same sources that
 * takes chosen uniforms as vertex attributes, so geometry with different values can share a draw.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/render/GLHeaders.h"
#include "engine/render/RenderDevice.h"

namespace ze {

namespace {

// GLSL ES has no default float precision in fragment shaders, so a source that states neither a
// precision nor a version gets one.
std::string withPrecision(const std::string& source)
{
    if (source.find("precision ") != std::string::npos || source.find("#version") != std::string::npos)
        return source;
    return "precision highp float;\n" + source;
}

GLuint compile(GLenum type, const std::string& source)
{
    GLuint shader = glCreateShader(type);
    // Desktop GL takes a source without #version as desktop GLSL 1.10; version 100 selects the ES
    // language these sources are written in. The line goes in front because #version must precede
    // the code.
    std::string versioned = RenderDevice::isDesktopGL() && source.find("#version") == std::string::npos
                                ? "#version 100\n" + source
                                : source;
    const char* text = versioned.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // Holds at least one zero byte, so an absent log still prints as an empty string.
        std::vector<char> info(static_cast<size_t>(length > 1 ? length : 1), '\0');
        glGetShaderInfoLog(shader, static_cast<GLsizei>(info.size()), nullptr, info.data());
        ze::log("ShaderProgram: %s shader does not compile: %s", type == GL_VERTEX_SHADER ? "vertex" : "fragment",
                info.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

namespace {
// A failed init deletes the object directly, as nobody else holds it yet. On success it is
// autoreleased, so a caller that keeps the program must take its own reference.
template <typename Init>
ShaderProgram* createWith(Init init)
{
    auto* program = new ShaderProgram();
    if (!init(*program)) {
        delete program;
        return nullptr;
    }
    program->autorelease();
    return program;
}
}  // namespace

ShaderProgram* ShaderProgram::createWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    return createWith([&](ShaderProgram& p) { return p.initWithFilenames(vertexFile, fragmentFile); });
}

ShaderProgram* ShaderProgram::createWithSource(const std::string& vertexSource, const std::string& fragmentSource)
{
    return createWith([&](ShaderProgram& p) { return p.initWithSource(vertexSource, fragmentSource); });
}

ShaderProgram::~ShaderProgram()
{
    releaseVertexUniformBuild();
    destroy();
}

// The build, the uniform list and the float count describe one layout and are dropped together.
void ShaderProgram::releaseVertexUniformBuild()
{
    if (m_vertexUniformBuild)
        m_vertexUniformBuild->release();
    m_vertexUniformBuild = nullptr;
    m_vertexUniforms.clear();
    m_vertexUniformFloats = 0;
}

void ShaderProgram::setVertexUniforms(std::vector<VertexUniform> uniforms)
{
    releaseVertexUniformBuild();
    if (uniforms.empty())
        return;
    // Prepared aside and stored at the end. On a failure the program is left with no per-vertex
    // uniforms, and differing values split batches as usual.
    auto* build = new ShaderProgram();
    uint32_t location = FIRST_VERTEX_UNIFORM_ATTRIB;
    unsigned floats = 0;
    for (const VertexUniform& u : uniforms) {
        if (u.type == UniformValues::Type::Int || u.name.rfind("u_", 0) != 0) {
            ze::log("ShaderProgram: \"%s\" cannot be read per vertex (a float uniform named u_...)", u.name.c_str());
            build->release();
            return;
        }
        // "u_tint" becomes the attribute "a_tint". Locations follow the list order: a Vec4 then a
        // Mat3 take one slot and the next three, with 4 + 9 = 13 floats per vertex.
        build->m_extraAttributes.emplace_back("a_" + u.name.substr(2), location);
        location += attributeSlots(u.type);
        floats += UniformValues::floatCount(u.type);
    }
    const std::string define = "#define ZE_VERTEX_UNIFORMS 1\n";
    // The shaders are expected to test the define and declare the attributes in place of the
    // uniforms. With no context yet this merely stores the sources.
    if (!build->initWithSource(define + m_vertexSource, define + m_fragmentSource)) {
        ze::log("ShaderProgram: the per-vertex build does not compile; quads with other values draw apart");
        build->release();
        return;
    }
    m_vertexUniformBuild = build;
    m_vertexUniforms = std::move(uniforms);
    m_vertexUniformFloats = floats;
}

uint32_t ShaderProgram::attributeSlots(UniformValues::Type type)
{
    // One attribute holds at most four floats, so a matrix needs one per column.
    return type == UniformValues::Type::Mat3 ? 3 : type == UniformValues::Type::Mat4 ? 4 : 1;
}

bool ShaderProgram::isVertexUniform(const std::string& name) const
{
    for (const VertexUniform& u : m_vertexUniforms)
        if (u.name == name)
            return true;
    return false;
}

bool ShaderProgram::initWithFilenames(const std::string& vertexFile, const std::string& fragmentFile)
{
    FileUtils* files = FileUtils::getInstance();
    std::string vertex = files->getStringFromFile(vertexFile);
    std::string fragment = files->getStringFromFile(fragmentFile);
    for (const auto& [name, text] : {std::pair{&vertexFile, &vertex}, std::pair{&fragmentFile, &fragment}}) {
        if (text->empty()) {
            ze::log("ShaderProgram: cannot read shader file \"%s\"", name->c_str());
            return false;
        }
    }
    return initWithSource(vertex, fragment);
}

bool ShaderProgram::initWithSource(const std::string& vertexSource, const std::string& fragmentSource)
{
    // The per-vertex build was made from the old sources, so it goes too; setVertexUniforms has to
    // be called again after this.
    releaseVertexUniformBuild();
    destroy();
    m_vertexSource = vertexSource;
    // The vertex source is kept as given, since GLSL ES vertex shaders have a default float
    // precision.
    m_fragmentSource = withPrecision(fragmentSource);
    m_buildFailed = false;
    // Success here means that the sources are stored; compile errors then appear at the first use.
    if (!RenderDevice::isAvailable())
        return true;
    return build();
}

bool ShaderProgram::build()
{
    destroy();
    GLuint vertex = compile(GL_VERTEX_SHADER, m_vertexSource);
    GLuint fragment = vertex ? compile(GL_FRAGMENT_SHADER, m_fragmentSource) : 0;
    if (!vertex || !fragment) {
        if (vertex)
            glDeleteShader(vertex);
        // Remembered so that use does not compile and log the same failure on each draw.
        // initWithSource resets it.
        m_buildFailed = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. The
    // renderer relies on these fixed numbers for all programs.
    glBindAttribLocation(program, VERTEX_ATTRIB_POSITION, ATTRIBUTE_POSITION);
    glBindAttribLocation(program, VERTEX_ATTRIB_COLOR, ATTRIBUTE_COLOR);
    glBindAttribLocation(program, VERTEX_ATTRIB_TEX_COORD, ATTRIBUTE_TEX_COORD);
    for (const auto& [name, location] : m_extraAttributes)
        glBindAttribLocation(program, location, name.c_str());
    glLinkProgram(program);
    // The shaders are still attached, so this marks them for deletion and GL frees them along with
    // the program.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        ze::log("ShaderProgram: program does not link: %s", info);
        glDeleteProgram(program);
        m_buildFailed = true;
        return false;
    }
    m_program = program;
    m_generation = RenderDevice::getGeneration();
    // A newly linked program has none of our uniform values, so the sampler, own values and
    // projection must be sent again. Stamp 0 differs from any stamp the renderer uses.
    m_valuesDirty = true;
    m_projectionStamp = 0;
    return true;
}

void ShaderProgram::destroy()
{
    // A program of an older context died with it; only a current one is deleted.
    if (m_program && RenderDevice::isAvailable() && m_generation == RenderDevice::getGeneration())
        glDeleteProgram(m_program);
    m_program = 0;
    // Uniform locations are valid for one linked program and must not outlive it.
    m_locations.clear();
}

bool ShaderProgram::isCompiled() const
{
    return m_program != 0 && RenderDevice::isAvailable() && m_generation == RenderDevice::getGeneration();
}

bool ShaderProgram::use()
{
    if (!RenderDevice::isAvailable())
        return false;
    if (!isCompiled()) {
        if (m_program)  // stale: its context is gone, so there is nothing to delete
            m_program = 0;
        m_locations.clear();
        if (m_buildFailed || !build())
            return false;
    }
    glUseProgram(m_program);
    return true;
}

int ShaderProgram::getUniformLocation(const std::string& name)
{
    if (!isCompiled())
        return -1;
    auto it = m_locations.find(name);
    if (it != m_locations.end())
        return it->second;
    int location = glGetUniformLocation(m_program, name.c_str());
    // A result of -1 is cached as well, so an absent uniform is looked up once per build.
    m_locations.emplace(name, location);
    return location;
}

void ShaderProgram::applyNodeUniforms(const UniformValues& values)
{
    values.applyTo(*this);
    // Uniforms persist in the GL program, so these values would carry into the next draw; the flag
    // makes applyOwnUniforms send the program's own again.
    m_valuesDirty = true;
}

void ShaderProgram::applyOwnUniforms()
{
    if (!m_valuesDirty)
        return;
    // Points the sampler at texture unit 0, the unit on which the renderer binds its textures.
    int sampler = getUniformLocation(UNIFORM_TEXTURE);
    if (sampler >= 0)
        glUniform1i(sampler, 0);
    m_values.applyTo(*this);
    m_valuesDirty = false;
}

void ShaderProgram::applyProjection(const float* matrix4, uint32_t frameStamp)
{
    // The projection is fixed within a frame, so ten batches of one program under stamp 7 cause a
    // single upload.
    if (m_projectionStamp == frameStamp)
        return;
    m_projectionStamp = frameStamp;
    int location = getUniformLocation(UNIFORM_MVP_MATRIX);
    if (location >= 0)
        glUniformMatrix4fv(location, 1, GL_FALSE, matrix4);
}

// Int reads intValue and the other types read f, which must hold as many floats as the type has.
// Matrices are passed column by column, hence GL_FALSE for transpose.
void ShaderProgram::uploadUniform(int location, UniformValues::Type type, const float* f, int intValue)
{
    switch (type) {
    case UniformValues::Type::Float: glUniform1f(location, f[0]); break;
    case UniformValues::Type::Vec2: glUniform2f(location, f[0], f[1]); break;
    case UniformValues::Type::Vec3: glUniform3f(location, f[0], f[1], f[2]); break;
    case UniformValues::Type::Vec4: glUniform4f(location, f[0], f[1], f[2], f[3]); break;
    case UniformValues::Type::Mat3: glUniformMatrix3fv(location, 1, GL_FALSE, f); break;
    case UniformValues::Type::Mat4: glUniformMatrix4fv(location, 1, GL_FALSE, f); break;
    case UniformValues::Type::Int: glUniform1i(location, intValue); break;
    }
}

}  // namespace ze
