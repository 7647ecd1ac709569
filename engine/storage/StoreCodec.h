#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace ze {

// One typed value of the settings store; floats are kept as doubles.
using StoreValue = std::variant<bool, int, double, std::string>;
using StoreValues = std::map<std::string, StoreValue>;

// The store's file: a header line "<application id>-store 1 <body length> <crc32 of body, hex>" followed
// by a JSON object of the values. The length and checksum make a truncated or scribbled file
// detectable before any of it is trusted.
class StoreCodec {
public:
    static std::string encode(const StoreValues& values);
    // False with a reason when the text is not a complete, intact store file.
    static bool decode(const std::string& text, StoreValues& out, std::string& reason);
    static uint32_t crc32(const std::string& data);
};

}  // namespace ze
