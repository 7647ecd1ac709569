#pragma once

#include <rapidjson/document.h>

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"

namespace ze {

// Typed reads of the members of one JSON object, for the hand-written file formats (layouts,
// animations). An absent member gives the default; a member of the wrong type gives the
// default too and records the first problem ("member 'size' of 'Panel_main' should be ...")
// in the shared error string, so a loader can stop and log one line naming file and problem.
class JsonFields {
public:
    JsonFields(const rapidjson::Value& object, std::string where, std::string& error);

    bool has(const char* name) const;
    const rapidjson::Value* member(const char* name) const;
    const std::string& where() const { return m_where; }

    double number(const char* name, double fallback) const;
    int integer(const char* name, int fallback) const;
    bool boolean(const char* name, bool fallback) const;
    std::string string(const char* name, const std::string& fallback = "") const;
    // [x, y]
    Vec2 vec2(const char* name, const Vec2& fallback) const;
    // [w, h], both at least 0
    Size size(const char* name, const Size& fallback) const;
    // A number (both axes) or [sx, sy].
    Vec2 scale(const char* name, const Vec2& fallback) const;
    // [r, g, b], each 0..255
    Color3B color3(const char* name, const Color3B& fallback) const;
    // [r, g, b, a], each 0..255 ([r, g, b] means opaque)
    Color4B color4(const char* name, const Color4B& fallback) const;
    // An array member (null when absent or not an array; the latter is an error).
    const rapidjson::Value* array(const char* name) const;
    // An object member (null when absent or not an object; the latter is an error).
    const rapidjson::Value* object(const char* name) const;

    void fail(const std::string& problem) const;
    bool failed() const { return !m_error.empty(); }

private:
    bool numbers(const char* name, float* out, size_t minCount, size_t maxCount, const char* shape) const;

    const rapidjson::Value& m_object;
    std::string m_where;
    std::string& m_error;
};

// Parses text into document; false with a message naming the offset of the problem.
bool parseJsonText(const std::string& text, rapidjson::Document& document, std::string& error);

}  // namespace ze
