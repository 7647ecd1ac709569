/*
 * Keeps shader programs by name in one lazily created instance and supplies the sources of the two
 * built-in ones. The renderer asks it for a program when a state carries none, choosing by whether
 * the state has a texture. Both built-ins share one vertex shader and differ in the fragment
 * stage.
 */
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"

namespace ze {

namespace {
ShaderCache* g_cache = nullptr;
}

ShaderCache* ShaderCache::getInstance()
{
    if (!g_cache)
        g_cache = new ShaderCache();
    return g_cache;
}

void ShaderCache::destroyInstance()
{
    // Drops the cache's references to its programs. A later getInstance starts a new cache holding
    // just the built-ins, so programs added by name must be added again.
    delete g_cache;
    g_cache = nullptr;
}

// The attribute and uniform names here have to agree with the names ShaderProgram binds and looks
// up.
const char* ShaderCache::defaultVertexSource()
{
    return "precision highp float;\n"
           "attribute vec2 a_position;\n"
           "attribute vec4 a_color;\n"
           "attribute vec2 a_texCoord;\n"
           "uniform mat4 u_MVPMatrix;\n"
           "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "void main() {\n"
           "    gl_Position = u_MVPMatrix * vec4(a_position, 0.0, 1.0);\n"
           "    v_color = a_color;\n"
           "    v_texCoord = a_texCoord;\n"
           "}\n";
}

const char* ShaderCache::textureColorFragmentSource()
{
    return "precision highp float;\n"
           "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "uniform sampler2D u_texture;\n"
           "void main() {\n"
           "    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);\n"
           "}\n";
}

const char* ShaderCache::colorFragmentSource()
{
    return "precision highp float;\n"
           "varying vec4 v_color;\n"
           "void main() {\n"
           "    gl_FragColor = v_color;\n"
           "}\n";
}

ShaderCache::ShaderCache()
{
    // Built-in programs are made source-only and compile on first use, so the cache works
    // before a context exists and survives a change of context.
    m_programs[POSITION_TEXTURE_COLOR] = ShaderProgram::createWithSource(defaultVertexSource(), textureColorFragmentSource());
    m_programs[POSITION_COLOR] = ShaderProgram::createWithSource(defaultVertexSource(), colorFragmentSource());
}

ShaderProgram* ShaderCache::getProgram(const std::string& name)
{
    auto it = m_programs.find(name);
    if (it == m_programs.end()) {
        ze::log("ShaderCache: no program named \"%s\"", name.c_str());
        return nullptr;
    }
    return it->second.get();
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& name)
{
    // A null program is ignored. An existing name is replaced, built-in names included.
    if (program)
        m_programs[name] = program;
}

void ShaderCache::removeProgram(const std::string& name)
{
    // The built-ins stay, because the renderer falls back on them by name.
    if (name != POSITION_TEXTURE_COLOR && name != POSITION_COLOR)
        m_programs.erase(name);
}

}  // namespace ze
