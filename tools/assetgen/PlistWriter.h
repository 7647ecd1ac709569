#pragma once

#include <pugixml.hpp>

#include <string>

namespace assetgen {

// An XML property list built as a tree and written by pugixml, so that every key and string is
// escaped as XML needs (a frame named "a&b.png" stays readable).
class PlistWriter {
public:
    PlistWriter();

    // The top-level dictionary.
    pugi::xml_node root() const { return m_root; }

    static pugi::xml_node addDict(pugi::xml_node dict, const std::string& key);
    static void addString(pugi::xml_node dict, const std::string& key, const std::string& value);
    static void addInteger(pugi::xml_node dict, const std::string& key, long long value);
    // text is the number as the recipe wrote it.
    static void addReal(pugi::xml_node dict, const std::string& key, const std::string& text);
    static void addBool(pugi::xml_node dict, const std::string& key, bool value);

    // Writes the file, creating its folder; false when it cannot be written.
    bool save(const std::string& path) const;

private:
    pugi::xml_document m_document;
    pugi::xml_node m_root;
};

}  // namespace assetgen
