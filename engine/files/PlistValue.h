#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ze {

class PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

// One value of a property list: string, integer or real number, boolean, dictionary or array
// (data and date elements are kept as their text). Accessors convert leniently, the way
// sprite-sheet and particle files are read: a missing value reads as 0 / "" / false / empty.
class PlistValue {
public:
    enum class Type { None, String, Integer, Real, Boolean, Dict, Array };

    PlistValue() = default;
    explicit PlistValue(std::string s) : m_type(Type::String), m_string(std::move(s)) {}
    explicit PlistValue(long long i) : m_type(Type::Integer), m_number(double(i)) {}
    explicit PlistValue(double d) : m_type(Type::Real), m_number(d) {}
    explicit PlistValue(bool b) : m_type(Type::Boolean), m_number(b ? 1 : 0) {}
    explicit PlistValue(PlistDict d) : m_type(Type::Dict), m_dict(std::make_shared<PlistDict>(std::move(d))) {}
    explicit PlistValue(PlistArray a) : m_type(Type::Array), m_array(std::make_shared<PlistArray>(std::move(a))) {}

    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::None; }
    bool isDict() const { return m_type == Type::Dict; }
    bool isArray() const { return m_type == Type::Array; }

    // Numbers from numbers, booleans and numeric strings.
    double asDouble() const;
    float asFloat() const { return float(asDouble()); }
    // A number beyond the int range reads as the nearest int, NaN as 0.
    int asInt() const;
    // true/YES/1 strings and non-zero numbers are true.
    bool asBool() const;
    // The text of a string; numbers and booleans formatted.
    std::string asString() const;
    const PlistDict& asDict() const;
    const PlistArray& asArray() const;

    // The entry key of a dictionary (a None value when absent or not a dictionary).
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

private:
    Type m_type = Type::None;
    std::string m_string;
    double m_number = 0;
    std::shared_ptr<PlistDict> m_dict;
    std::shared_ptr<PlistArray> m_array;
};

}  // namespace ze
