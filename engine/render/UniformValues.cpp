/*
 * Keeps named uniform values in one vector, in the order they were first set, and hands them to a
 * shader program. The setters go through entryFor(), which finds a name by linear search or
 * appends it, so a name occurs once and a later set replaces its type and value in place. Equality
 * walks the same vector, so that order counts in batching too.
 */
#include "engine/render/UniformValues.h"

#include <algorithm>

#include "engine/render/ShaderProgram.h"

namespace ze {

UniformValues::Entry& UniformValues::entryFor(const std::string& name, Type type)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name; });
    if (it == m_entries.end()) {
        m_entries.push_back(Entry{name, type, {}, 0});
        // The reference points into the vector and holds only until the next entry is added or
        // removed.
        return m_entries.back();
    }
    it->type = type;
    // Equality compares all 16 floats: a Mat4 replaced by a Vec2 must not leave 14 old numbers
    // behind.
    it->floats.fill(0);
    return *it;
}

void UniformValues::setFloats(const std::string& name, Type type, const float* values, size_t count)
{
    Entry& entry = entryFor(name, type);
    // count may be at most 16, the size of the array.
    std::copy(values, values + count, entry.floats.begin());
}

void UniformValues::setFloat(const std::string& name, float value)
{
    setFloats(name, Type::Float, &value, 1);
}

void UniformValues::setVec2(const std::string& name, float x, float y)
{
    const float v[] = {x, y};
    setFloats(name, Type::Vec2, v, 2);
}

void UniformValues::setVec3(const std::string& name, float x, float y, float z)
{
    const float v[] = {x, y, z};
    setFloats(name, Type::Vec3, v, 3);
}

void UniformValues::setVec4(const std::string& name, float x, float y, float z, float w)
{
    const float v[] = {x, y, z, w};
    setFloats(name, Type::Vec4, v, 4);
}

void UniformValues::setMat3(const std::string& name, const float* values)
{
    setFloats(name, Type::Mat3, values, 9);
}

void UniformValues::setMat4(const std::string& name, const float* values)
{
    setFloats(name, Type::Mat4, values, 16);
}

void UniformValues::setInt(const std::string& name, int value)
{
    entryFor(name, Type::Int).intValue = value;
}

void UniformValues::remove(const std::string& name)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.name == name; });
}

const float* UniformValues::getFloats(const std::string& name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name && e.type != Type::Int)
            return e.floats.data();
    return nullptr;
}

const int* UniformValues::getInt(const std::string& name) const
{
    for (const Entry& e : m_entries)
        if (e.name == name && e.type == Type::Int)
            return &e.intValue;
    return nullptr;
}

unsigned UniformValues::floatCount(Type type)
{
    switch (type) {
    case Type::Vec2: return 2;
    case Type::Vec3: return 3;
    case Type::Vec4: return 4;
    case Type::Mat3: return 9;
    case Type::Mat4: return 16;
    case Type::Float:
    case Type::Int: return 1;
    }
    return 1;
}

void UniformValues::applyTo(ShaderProgram& program) const
{
    for (const Entry& e : m_entries) {
        int location = program.getUniformLocation(e.name);
        // A negative location skips the entry, so one set can serve programs that use only some of
        // its names.
        if (location < 0)
            continue;
        program.uploadUniform(location, e.type, e.floats.data(), e.intValue);
    }
}

}  // namespace ze
