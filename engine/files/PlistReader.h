#pragma once

#include <string>

#include "engine/files/PlistValue.h"

namespace ze {

// Reads XML property lists (sprite sheets, particle files) through pugixml: <plist> holding one value made of
// dict/key, array, string, integer, real, true, false, data and date elements. Malformed input
// gives false and a message; nothing is read past the end of the text and nesting is bounded.
class PlistReader {
public:
    static bool parse(const std::string& xml, PlistValue& out, std::string& error);
    // Resolves name through FileUtils; a null value (with a log line naming the file) when the
    // file is missing or malformed.
    static PlistValue readFile(const std::string& name);
};

}  // namespace ze
