#pragma once

#include <array>
#include <string>
#include <vector>

namespace ze {

class ShaderProgram;

// A set of named uniform values that travels with what is drawn (a sprite's own uniforms) or
// with a program. Two quads whose value sets differ are never drawn in the same batch.
class UniformValues {
public:
    enum class Type { Float, Vec2, Vec3, Vec4, Mat3, Mat4, Int };

    void setFloat(const std::string& name, float value);
    void setVec2(const std::string& name, float x, float y);
    void setVec3(const std::string& name, float x, float y, float z);
    void setVec4(const std::string& name, float x, float y, float z, float w);
    // Matrices are uploaded as laid out (no transposition): 9 or 16 floats.
    void setMat3(const std::string& name, const float* values);
    void setMat4(const std::string& name, const float* values);
    void setInt(const std::string& name, int value);  // also samplers (the texture unit)
    void remove(const std::string& name);
    void clear() { m_entries.clear(); }

    bool empty() const { return m_entries.empty(); }
    // The stored floats of name (nullptr when unset), e.g. to check what a node will draw with.
    const float* getFloats(const std::string& name) const;
    const int* getInt(const std::string& name) const;

    // Uploads every value to program, which must be in use.
    void applyTo(ShaderProgram& program) const;

    // How many floats a value of type takes (1 for Int).
    static unsigned floatCount(Type type);

    bool operator==(const UniformValues& o) const { return m_entries == o.m_entries; }
    // Equality of the values whose names ignored(name) leaves out; the sets are compared in
    // the order the values were first set, as operator== does.
    template <typename Ignored>
    bool equalsIgnoring(const UniformValues& o, Ignored ignored) const
    {
        auto a = m_entries.begin(), b = o.m_entries.begin();
        for (;;) {
            while (a != m_entries.end() && ignored(a->name))
                ++a;
            while (b != o.m_entries.end() && ignored(b->name))
                ++b;
            if (a == m_entries.end() || b == o.m_entries.end())
                return a == m_entries.end() && b == o.m_entries.end();
            if (!(*a == *b))
                return false;
            ++a, ++b;
        }
    }
    bool operator!=(const UniformValues& o) const { return !(*this == o); }

private:
    struct Entry {
        std::string name;
        Type type = Type::Float;
        std::array<float, 16> floats{};
        int intValue = 0;
        bool operator==(const Entry& o) const = default;
    };
    Entry& entryFor(const std::string& name, Type type);
    void setFloats(const std::string& name, Type type, const float* values, size_t count);

    std::vector<Entry> m_entries;
};

}  // namespace ze
