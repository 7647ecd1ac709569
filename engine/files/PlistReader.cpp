#include "engine/files/PlistReader.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/base/Utf8.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

constexpr int kMaxDepth = 128;

class Parser {
public:
    explicit Parser(const std::string& text) : m_text(text) {}

    bool parseDocument(PlistValue& out)
    {
        skipMisc();
        std::string name;
        bool selfClosing = false;
        if (!readOpenTag(name, selfClosing))
            return false;
        if (name != "plist")  // a bare value at the top is accepted too
            return parseValueBody(name, selfClosing, out, 0) && finishDocument();
        if (selfClosing)
            return fail("empty <plist>");
        skipMisc();
        if (peekCloseTag())
            return fail("<plist> holds no value");
        if (!parseValue(out, 0))
            return false;
        skipMisc();
        return expectCloseTag("plist") && finishDocument();
    }

    const std::string& error() const { return m_error; }

private:
    bool fail(const std::string& message)
    {
        if (m_error.empty())
            m_error = message + " (at byte " + std::to_string(m_pos) + ")";
        return false;
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    bool startsWith(const char* s) const { return m_text.compare(m_pos, std::strlen(s), s) == 0; }

    void skipSpace()
    {
        while (!atEnd() && std::isspace(static_cast<unsigned char>(m_text[m_pos])))
            ++m_pos;
    }

    // Whitespace, the XML declaration, processing instructions, comments and the doctype.
    void skipMisc()
    {
        for (;;) {
            skipSpace();
            const char* end = nullptr;
            if (startsWith("<?"))
                end = "?>";
            else if (startsWith("<!--"))
                end = "-->";
            else if (startsWith("<!"))
                end = ">";
            if (!end)
                return;
            size_t found = m_text.find(end, m_pos + 2);
            m_pos = found == std::string::npos ? m_text.size() : found + std::strlen(end);
        }
    }

    bool finishDocument()
    {
        skipMisc();
        return atEnd() || fail("unexpected text after the top value");
    }

    bool readOpenTag(std::string& name, bool& selfClosing)
    {
        if (atEnd() || m_text[m_pos] != '<' || startsWith("</"))
            return fail("expected an element");
        ++m_pos;
        size_t start = m_pos;
        while (!atEnd() && (std::isalnum(static_cast<unsigned char>(m_text[m_pos])) || m_text[m_pos] == '_'))
            ++m_pos;
        name = m_text.substr(start, m_pos - start);
        if (name.empty())
            return fail("bad element name");
        // Attributes (plist version="1.0") are skipped, quoted values included.
        while (!atEnd() && m_text[m_pos] != '>') {
            char c = m_text[m_pos];
            if (c == '"' || c == '\'') {
                size_t close = m_text.find(c, m_pos + 1);
                if (close == std::string::npos)
                    return fail("unterminated attribute");
                m_pos = close;
            }
            ++m_pos;
        }
        if (atEnd())
            return fail("unterminated <" + name + ">");
        selfClosing = m_text[m_pos - 1] == '/';
        ++m_pos;
        return true;
    }

    bool peekCloseTag() const { return startsWith("</"); }

    bool expectCloseTag(const std::string& name)
    {
        std::string tag = "</" + name;
        if (!startsWith(tag.c_str()))
            return fail("expected </" + name + ">");
        m_pos += tag.size();
        skipSpace();
        if (atEnd() || m_text[m_pos] != '>')
            return fail("bad </" + name + ">");
        ++m_pos;
        return true;
    }

    // Character data up to the next tag, entities decoded, CDATA sections kept as they are.
    bool readText(std::string& out)
    {
        out.clear();
        while (!atEnd()) {
            if (startsWith("<![CDATA[")) {
                size_t end = m_text.find("]]>", m_pos);
                if (end == std::string::npos)
                    return fail("unterminated CDATA");
                out.append(m_text, m_pos + 9, end - m_pos - 9);
                m_pos = end + 3;
                continue;
            }
            char c = m_text[m_pos];
            if (c == '<')
                return true;
            if (c == '&') {
                if (!readEntity(out))
                    return false;
                continue;
            }
            out.push_back(c);
            ++m_pos;
        }
        return fail("unterminated text");
    }

    bool readEntity(std::string& out)
    {
        size_t end = m_text.find(';', m_pos);
        if (end == std::string::npos || end - m_pos > 12)
            return fail("bad entity");
        std::string name = m_text.substr(m_pos + 1, end - m_pos - 1);
        m_pos = end + 1;
        static const std::pair<const char*, char> named[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [entity, c] : named) {
            if (name == entity) {
                out.push_back(c);
                return true;
            }
        }
        if (name.size() < 2 || name[0] != '#')
            return fail("unknown entity &" + name + ";");
        unsigned long code = name[1] == 'x' ? std::strtoul(name.c_str() + 2, nullptr, 16) : std::strtoul(name.c_str() + 1, nullptr, 10);
        out += encodeUtf8(static_cast<char32_t>(code));
        return true;
    }

    bool parseValue(PlistValue& out, int depth)
    {
        std::string name;
        bool selfClosing = false;
        return readOpenTag(name, selfClosing) && parseValueBody(name, selfClosing, out, depth);
    }

    bool parseValueBody(const std::string& name, bool selfClosing, PlistValue& out, int depth)
    {
        if (depth > kMaxDepth)
            return fail("nesting too deep");
        if (name == "true" || name == "false") {
            out = PlistValue(name == "true");
            return selfClosing || expectCloseTag(name);
        }
        if (name == "dict")
            return selfClosing ? (out = PlistValue(PlistDict{}), true) : parseDict(out, depth);
        if (name == "array")
            return selfClosing ? (out = PlistValue(PlistArray{}), true) : parseArray(out, depth);
        if (name != "string" && name != "integer" && name != "real" && name != "data" && name != "date")
            return fail("unknown element <" + name + ">");
        std::string text;
        if (!selfClosing && (!readText(text) || !expectCloseTag(name)))
            return false;
        if (name == "integer")
            out = PlistValue(std::strtoll(text.c_str(), nullptr, 10));
        else if (name == "real")
            out = PlistValue(std::strtod(text.c_str(), nullptr));
        else
            out = PlistValue(std::move(text));
        return true;
    }

    bool parseDict(PlistValue& out, int depth)
    {
        PlistDict dict;
        for (;;) {
            skipMisc();
            if (peekCloseTag())
                break;
            std::string tag;
            bool selfClosing = false;
            if (!readOpenTag(tag, selfClosing))
                return false;
            if (tag != "key")
                return fail("expected <key> in <dict>, found <" + tag + ">");
            std::string key;
            if (!selfClosing && (!readText(key) || !expectCloseTag("key")))
                return false;
            skipMisc();
            if (peekCloseTag())
                return fail("<key>" + key + "</key> has no value");
            PlistValue value;
            if (!parseValue(value, depth + 1))
                return false;
            dict[key] = std::move(value);
        }
        out = PlistValue(std::move(dict));
        return expectCloseTag("dict");
    }

    bool parseArray(PlistValue& out, int depth)
    {
        PlistArray array;
        for (;;) {
            skipMisc();
            if (peekCloseTag())
                break;
            PlistValue value;
            if (!parseValue(value, depth + 1))
                return false;
            array.push_back(std::move(value));
        }
        out = PlistValue(std::move(array));
        return expectCloseTag("array");
    }

    const std::string& m_text;
    size_t m_pos = 0;
    std::string m_error;
};

}  // namespace

bool PlistReader::parse(const std::string& xml, PlistValue& out, std::string& error)
{
    Parser parser(xml);
    PlistValue value;
    if (!parser.parseDocument(value)) {
        error = parser.error();
        return false;
    }
    out = std::move(value);
    return true;
}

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
