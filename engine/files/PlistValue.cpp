/*
 * Implements the lenient reads of PlistValue: each accessor goes by what is stored and falls back
 * to zero, false or something empty instead of failing. Numbers and booleans share one double, so
 * asInt() and asBool() build on asDouble(). Lookups return references to shared fallbacks, so they
 * can be chained through absent entries without a check at each step.
 */
#include "engine/files/PlistValue.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <strings.h>

namespace ze {

namespace {
const PlistValue kNone;
const PlistDict kEmptyDict;
const PlistArray kEmptyArray;
}  // namespace

double PlistValue::asDouble() const
{
    switch (m_type) {
    case Type::Integer:
    case Type::Real:
    case Type::Boolean: return m_number;
    case Type::String: return std::strtod(m_string.c_str(), nullptr);
    default: return 0;
    }
}

int PlistValue::asInt() const
{
    // Converting a double the int cannot hold is undefined; a scribbled file must not get that far.
    const double number = asDouble();
    if (std::isnan(number))
        return 0;
    // The cast drops the fraction: 2.7 gives 2, -2.7 gives -2.
    return int(std::clamp(number, double(INT_MIN), double(INT_MAX)));
}

bool PlistValue::asBool() const
{
    // The words are tested first because strtod reads "true" as 0.
    if (m_type == Type::String)
        return strcasecmp(m_string.c_str(), "true") == 0 || strcasecmp(m_string.c_str(), "yes") == 0 ||
               std::strtod(m_string.c_str(), nullptr) != 0;
    return asDouble() != 0;
}

std::string PlistValue::asString() const
{
    switch (m_type) {
    case Type::String: return m_string;
    case Type::Boolean: return m_number != 0 ? "true" : "false";
    case Type::Integer: return std::to_string(static_cast<long long>(m_number));
    case Type::Real: {
        char text[32];
        // %g keeps six significant digits: 1234567.0 becomes "1.23457e+06".
        std::snprintf(text, sizeof text, "%g", m_number);
        return text;
    }
    default: return {};
    }
}

const PlistDict& PlistValue::asDict() const
{
    return m_dict ? *m_dict : kEmptyDict;
}

const PlistArray& PlistValue::asArray() const
{
    return m_array ? *m_array : kEmptyArray;
}

const PlistValue& PlistValue::operator[](const std::string& key) const
{
    if (!m_dict)
        return kNone;
    auto it = m_dict->find(key);
    return it == m_dict->end() ? kNone : it->second;
}

bool PlistValue::has(const std::string& key) const
{
    return m_dict && m_dict->count(key) > 0;
}

}  // namespace ze
