/*
 * Builds an Apple XML property list as a pugixml tree and writes it as indented UTF-8. The
 * constructor lays down the prologue and the top dictionary; callers start from root(), hang
 * values or nested dictionaries on it, and call save() last. The static helpers go through
 * addValue, which appends key and value as a pair.
 */
#include "PlistWriter.h"

#include <filesystem>

namespace assetgen {

namespace {

// In a plist the value is not nested in its key but follows it as the next sibling, so both are
// appended together and in this order.
pugi::xml_node addValue(pugi::xml_node dict, const std::string& key, const char* type)
{
    dict.append_child("key").text().set(key.c_str());
    return dict.append_child(type);
}

}  // namespace

PlistWriter::PlistWriter()
{
    pugi::xml_node declaration = m_document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    m_document.append_child(pugi::node_doctype)
        .set_value("plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\"");
    pugi::xml_node plist = m_document.append_child("plist");
    plist.append_attribute("version") = "1.0";
    m_root = plist.append_child("dict");
}

pugi::xml_node PlistWriter::addDict(pugi::xml_node dict, const std::string& key)
{
    return addValue(dict, key, "dict");
}

void PlistWriter::addString(pugi::xml_node dict, const std::string& key, const std::string& value)
{
    addValue(dict, key, "string").text().set(value.c_str());
}

void PlistWriter::addInteger(pugi::xml_node dict, const std::string& key, long long value)
{
    addValue(dict, key, "integer").text().set(value);
}

void PlistWriter::addReal(pugi::xml_node dict, const std::string& key, const std::string& text)
{
    addValue(dict, key, "real").text().set(text.c_str());
}

void PlistWriter::addBool(pugi::xml_node dict, const std::string& key, bool value)
{
    // A plist boolean is an empty element named true or false, so no text is set.
    addValue(dict, key, value ? "true" : "false");
}

bool PlistWriter::save(const std::string& path) const
{
    std::error_code ec;
    // An error here is not reported by itself: if the folder is missing, save_file fails and
    // returns false.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return m_document.save_file(path.c_str(), "  ", pugi::format_default, pugi::encoding_utf8);
}

}  // namespace assetgen
