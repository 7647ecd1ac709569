/*
 * Reads typed members out of one JSON object, with a fallback for each. A missing member quietly
 * gives the fallback; one of the wrong shape gives it too, but also records a problem through
 * fail(). Single values go through typed(), and vectors, sizes and colours through numbers(),
 * which keeps the shape checks together. Since the first problem is the one kept, a caller can
 * read many members in a row and test the error once at the end.
 */
#include "engine/files/JsonFields.h"

#include <rapidjson/error/en.h>

#include <cmath>

namespace ze {

JsonFields::JsonFields(const rapidjson::Value& object, std::string where, std::string& error)
    : m_object(object), m_where(std::move(where)), m_error(error)
{
}

void JsonFields::fail(const std::string& problem) const
{
    // Later problems are dropped once the error holds text, so it must be empty when reading
    // starts. A recorded problem looks like "member 'x' should be a number (in button)".
    if (m_error.empty())
        m_error = problem + " (in " + m_where + ")";
}

bool JsonFields::has(const char* name) const
{
    return m_object.IsObject() && m_object.HasMember(name);
}

const rapidjson::Value* JsonFields::member(const char* name) const
{
    // RapidJSON asserts when FindMember() is called on a value that is not an object, so such a
    // value counts as having no members.
    if (!m_object.IsObject())
        return nullptr;
    auto it = m_object.FindMember(name);
    return it == m_object.MemberEnd() ? nullptr : &it->value;
}

namespace {

// A member read as T when is(value) holds; otherwise the fallback, recording the problem.
template <typename T, typename Is, typename Get>
T typed(const JsonFields& f, const char* name, T fallback, Is is, Get get, const char* shape)
{
    const rapidjson::Value* v = f.member(name);
    if (!v)
        return fallback;
    if (!is(*v)) {
        f.fail(std::string("member '") + name + "' should be " + shape);
        return fallback;
    }
    // The RapidJSON getters assert on the wrong type, so get may run only after is has accepted
    // the value.
    return get(*v);
}

}  // namespace

double JsonFields::number(const char* name, double fallback) const
{
    return typed(
        *this, name, fallback, [](const rapidjson::Value& v) { return v.IsNumber() && std::isfinite(v.GetDouble()); },
        [](const rapidjson::Value& v) { return v.GetDouble(); }, "a number");
}

int JsonFields::integer(const char* name, int fallback) const
{
    // IsInt() accepts integers that fit 32 bits signed: 3 passes, while 3.0 and 3000000000 are
    // recorded as problems.
    return typed(
        *this, name, fallback, [](const rapidjson::Value& v) { return v.IsInt(); },
        [](const rapidjson::Value& v) { return v.GetInt(); }, "an integer");
}

bool JsonFields::boolean(const char* name, bool fallback) const
{
    return typed(
        *this, name, fallback, [](const rapidjson::Value& v) { return v.IsBool(); },
        [](const rapidjson::Value& v) { return v.GetBool(); }, "true or false");
}

std::string JsonFields::string(const char* name, const std::string& fallback) const
{
    // Passing the length keeps text that contains a NUL character whole.
    return typed(
        *this, name, fallback, [](const rapidjson::Value& v) { return v.IsString(); },
        [](const rapidjson::Value& v) { return std::string(v.GetString(), v.GetStringLength()); }, "a string");
}

// out needs room for maxCount values. They are written as they are checked, so [1, "x"] sets
// out[0] and then fails; callers must use the buffer only when this returns true. False covers
// both a missing member and a wrong one, but just the latter is recorded. A shorter array leaves
// the remaining entries of out untouched, which color4() relies on.
bool JsonFields::numbers(const char* name, float* out, size_t minCount, size_t maxCount, const char* shape) const
{
    const rapidjson::Value* v = member(name);
    if (!v)
        return false;
    bool ok = v->IsArray() && v->Size() >= minCount && v->Size() <= maxCount;
    for (rapidjson::SizeType i = 0; ok && i < v->Size(); ++i) {
        ok = (*v)[i].IsNumber() && std::isfinite((*v)[i].GetDouble());
        if (ok)
            out[i] = float((*v)[i].GetDouble());
    }
    if (!ok)
        fail(std::string("member '") + name + "' should be " + shape);
    return ok;
}

Vec2 JsonFields::vec2(const char* name, const Vec2& fallback) const
{
    // Left uninitialised because it is read only after numbers() has filled both entries.
    float f[2];
    return numbers(name, f, 2, 2, "[x, y]") ? Vec2(f[0], f[1]) : fallback;
}

Size JsonFields::size(const char* name, const Size& fallback) const
{
    float f[2];
    if (!numbers(name, f, 2, 2, "[width, height]"))
        return fallback;
    if (f[0] < 0 || f[1] < 0) {
        fail(std::string("member '") + name + "' should not be negative");
        return fallback;
    }
    return Size(f[0], f[1]);
}

Vec2 JsonFields::scale(const char* name, const Vec2& fallback) const
{
    const rapidjson::Value* v = member(name);
    // A single number applies to both axes, so 2 gives (2, 2). A missing member falls through to
    // numbers(), which returns false without recording a problem.
    if (v && v->IsNumber())
        return Vec2(float(v->GetDouble()), float(v->GetDouble()));
    float f[2];
    return numbers(name, f, 2, 2, "a number or [sx, sy]") ? Vec2(f[0], f[1]) : fallback;
}

namespace {
// Converting a float to uint8_t is undefined when its whole part does not fit, so the colour
// readers check the range before they cast.
bool byteRange(const float* f, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (f[i] < 0 || f[i] > 255)
            return false;
    return true;
}
}  // namespace

Color3B JsonFields::color3(const char* name, const Color3B& fallback) const
{
    float f[3];
    if (!numbers(name, f, 3, 3, "[r, g, b]"))
        return fallback;
    if (!byteRange(f, 3)) {
        fail(std::string("member '") + name + "' should hold values from 0 to 255");
        return fallback;
    }
    // The casts drop fractions, so 127.9 becomes 127.
    return Color3B(uint8_t(f[0]), uint8_t(f[1]), uint8_t(f[2]));
}

Color4B JsonFields::color4(const char* name, const Color4B& fallback) const
{
    // The preset alpha survives when three values are given: [10, 20, 30] reads as 10, 20, 30,
    // 255.
    float f[4] = {0, 0, 0, 255};
    if (!numbers(name, f, 3, 4, "[r, g, b] or [r, g, b, a]"))
        return fallback;
    if (!byteRange(f, 4)) {
        fail(std::string("member '") + name + "' should hold values from 0 to 255");
        return fallback;
    }
    return Color4B(uint8_t(f[0]), uint8_t(f[1]), uint8_t(f[2]), uint8_t(f[3]));
}

const rapidjson::Value* JsonFields::array(const char* name) const
{
    const rapidjson::Value* v = member(name);
    // Null is returned for a missing member and for a wrong one; the error tells the two apart.
    if (v && !v->IsArray()) {
        fail(std::string("member '") + name + "' should be an array");
        return nullptr;
    }
    return v;
}

const rapidjson::Value* JsonFields::object(const char* name) const
{
    const rapidjson::Value* v = member(name);
    if (v && !v->IsObject()) {
        fail(std::string("member '") + name + "' should be an object");
        return nullptr;
    }
    return v;
}

bool parseJsonText(const std::string& text, rapidjson::Document& document, std::string& error)
{
    // The iterative parser keeps its state on the heap, so deeply nested input does not exhaust
    // the call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        // Unlike fail(), this replaces whatever error held before; on success error is left
        // untouched.
        error = std::string("not valid JSON: ") + rapidjson::GetParseError_En(document.GetParseError()) + " at byte " +
                std::to_string(document.GetErrorOffset());
        return false;
    }
    if (!document.IsObject()) {
        error = "the top level should be an object";
        return false;
    }
    return true;
}

}  // namespace ze
