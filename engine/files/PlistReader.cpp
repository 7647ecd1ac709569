/*
 * Turns property-list XML into a tree of PlistValue in two stages: pugixml builds an element tree,
 * then Converter walks it recursively, with value() handing containers to dict() and array(),
 * which call value() again one level deeper. A failure travels back as false while its message
 * sits in one string shared by the whole walk. parse() first locates the top value, then converts
 * it, and hands the result over only on success. readFile() adds file lookup and logging and turns
 * a failure into a null value.
 */
#include "engine/files/PlistReader.h"

#include <pugixml.hpp>

#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

// Bounds the recursion through value(), dict() and array(), so that a deeply nested file ends in
// an error instead of exhausting the stack. The top value has depth 0, so depth 128 still passes
// and 129 is refused.
constexpr int kMaxDepth = 128;

bool isBlank(const char* text)
{
    // Without the cast a byte of a UTF-8 character could reach std::isspace as a negative number,
    // which is undefined. Empty text counts as blank.
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

// Turns the element tree pugixml parsed into values; the first problem stops it.
class Converter {
public:
    explicit Converter(std::string& error) : m_error(error) {}

    // Assigns out only once the whole element has converted, so a failed call leaves it as it was.
    bool value(pugi::xml_node node, PlistValue& out, int depth)
    {
        if (depth > kMaxDepth)
            return fail(node, "nesting too deep");
        const std::string name = node.name();
        if (name == "true" || name == "false") {
            out = PlistValue(name == "true");
            return true;
        }
        if (name == "dict")
            return dict(node, out, depth);
        if (name == "array")
            return array(node, out, depth);
        if (name != "string" && name != "integer" && name != "real" && name != "data" && name != "date")
            return fail(node, "unknown element <" + name + ">");
        std::string content;
        if (!text(node, content))
            return false;
        // Both conversions stop at the first character that does not fit: "12px" reads as 12 and
        // an empty element as 0, with no error.
        if (name == "integer")
            out = PlistValue(std::strtoll(content.c_str(), nullptr, 10));
        else if (name == "real")
            out = PlistValue(std::strtod(content.c_str(), nullptr));
        else
            out = PlistValue(std::move(content));
        return true;
    }

    // The one element a container holds (a <plist>), false when it holds none or text.
    bool only(pugi::xml_node container, pugi::xml_node& out, const char* noneMessage)
    {
        for (pugi::xml_node child : container.children()) {
            if (child.type() == pugi::node_element) {
                // out doubles as the "already found" mark, so the caller must pass in an empty
                // node.
                if (out)
                    return fail(child, "unexpected element after the top value");
                out = child;
            } else if (!skippable(child)) {
                return fail(child, "unexpected text beside the top value");
            }
        }
        return out || fail(container, noneMessage);
    }

    // Returns false so that a caller can report a problem and give up in one statement.
    bool fail(pugi::xml_node node, const std::string& message)
    {
        if (m_error.empty())
            m_error = message + " (at byte " + std::to_string(node.offset_debug()) + ")";
        return false;
    }

private:
    // A blank text node does turn up in a container that holds nothing else, as in "<dict>
    // </dict>", because the parse options keep it; without this test such an empty dictionary
    // would be refused.
    static bool skippable(pugi::xml_node node)
    {
        return node.type() != pugi::node_element && (node.type() != pugi::node_pcdata || isBlank(node.value()));
    }

    // Character data and CDATA sections, entities already decoded.
    bool text(pugi::xml_node node, std::string& out)
    {
        // The text may be split over several nodes, for instance around a CDATA section, so the
        // pieces are joined in document order.
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
                out += child.value();
            else if (child.type() == pugi::node_element)
                return fail(child, "<" + std::string(node.name()) + "> holds an element");
        }
        return true;
    }

    bool dict(pugi::xml_node node, PlistValue& out, int depth)
    {
        PlistDict entries;
        pugi::xml_node child = node.first_child();
        for (; child; child = child.next_sibling()) {
            if (skippable(child))
                continue;
            if (child.type() != pugi::node_element || std::string(child.name()) != "key")
                return fail(child, "expected <key> in <dict>, found <" + std::string(child.name()) + ">");
            std::string key;
            if (!text(child, key))
                return false;
            // The value is the next sibling that is not skippable. A second <key> standing there
            // is taken as the value and then refused by value() as an unknown element.
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && skippable(valueNode))
                valueNode = valueNode.next_sibling();
            if (!valueNode || valueNode.type() != pugi::node_element)
                return fail(child, "<key>" + key + "</key> has no value");
            PlistValue entry;
            if (!value(valueNode, entry, depth + 1))
                return false;
            // A repeated key overwrites the earlier entry, so the last one wins.
            entries[key] = std::move(entry);
            // Moves on to the value so that the loop's next_sibling() lands behind the pair;
            // otherwise the value would be read as the next key.
            child = valueNode;
        }
        out = PlistValue(std::move(entries));
        return true;
    }

    bool array(pugi::xml_node node, PlistValue& out, int depth)
    {
        PlistArray items;
        for (pugi::xml_node child : node.children()) {
            if (skippable(child))
                continue;
            if (child.type() != pugi::node_element)
                return fail(child, "unexpected text in <array>");
            PlistValue item;
            if (!value(child, item, depth + 1))
                return false;
            items.push_back(std::move(item));
        }
        out = PlistValue(std::move(items));
        return true;
    }

    // Belongs to the caller, must outlive the Converter and must start empty, since fail() does
    // not replace a message.
    std::string& m_error;
};

}  // namespace

// Writes out only on success and error only on failure; the other one keeps what the caller had in
// it.
bool PlistReader::parse(const std::string& xml, PlistValue& out, std::string& error)
{
    pugi::xml_document document;
    // Whitespace is kept where it is a value's whole text ("<string> </string>"); as a fragment,
    // text beside the top element is kept too, so that it can be refused.
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_fragment;
    pugi::xml_parse_result parsed = document.load_buffer(xml.data(), xml.size(), options);
    if (!parsed) {
        error = std::string(parsed.description()) + " (at byte " + std::to_string(parsed.offset) + ")";
        return false;
    }
    // A fresh string, because text left in the caller's error would make fail() drop the real
    // message.
    std::string problem;
    Converter converter(problem);
    pugi::xml_node top;
    PlistValue value;
    bool ok = converter.only(document, top, "no element");
    // A bare value at the top is accepted as well as one inside <plist>.
    if (ok && std::string(top.name()) == "plist") {
        pugi::xml_node inner;
        ok = converter.only(top, inner, "<plist> holds no value");
        top = inner;
    }
    // The nodes are mere handles into document, so the conversion has to finish while it is in
    // scope; the values keep their own copies of the text.
    if (!ok || !converter.value(top, value, 0)) {
        error = problem;
        return false;
    }
    out = std::move(value);
    return true;
}

// A null result always means failure, since a successful parse() gives a value of some other type.
PlistValue PlistReader::readFile(const std::string& name)
{
    std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
        ze::log("PlistReader: cannot find \"%s\"", name.c_str());
        return {};
    }
    std::string text = FileUtils::getInstance()->getStringFromFile(path);
    PlistValue value;
    std::string error;
    if (!parse(text, value, error)) {
        ze::log("PlistReader: \"%s\" is malformed: %s", name.c_str(), error.c_str());
        return {};
    }
    return value;
}

}  // namespace ze
