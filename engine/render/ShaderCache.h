#pragma once

#include <map>
#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/ShaderProgram.h"

namespace ze {

// Shader programs by name. The two built-in programs are always there: the textured one every
// sprite uses unless it carries its own, and the colour-only one for solid quads.
class ShaderCache {
public:
    static constexpr const char* POSITION_TEXTURE_COLOR = "ShaderPositionTextureColor";
    static constexpr const char* POSITION_COLOR = "ShaderPositionColor";

    static ShaderCache* getInstance();
    static void destroyInstance();

    // Null (and a log line) for an unknown name.
    ShaderProgram* getProgram(const std::string& name);
    void addProgram(ShaderProgram* program, const std::string& name);
    void removeProgram(const std::string& name);

    static const char* defaultVertexSource();
    static const char* textureColorFragmentSource();
    static const char* colorFragmentSource();

private:
    ShaderCache();
    std::map<std::string, RefPtr<ShaderProgram>> m_programs;
};

}  // namespace ze
