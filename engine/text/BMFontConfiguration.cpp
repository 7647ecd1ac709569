/*
 * Turns the text of a .fnt file into a configuration that answers glyph and kerning queries, and
 * caches the results. load() resolves the name, reads the bytes and passes them to parse(), where
 * a parser splits each line into a tag with its values and stores them straight into the
 * configuration. The common line has to precede page and char lines, because it sizes the page
 * list and gives the bounds they are checked against. After the last line the declared counts are
 * compared with the lines found, and a configuration that failed at any point is dropped whole.
 */
#include "engine/text/BMFontConfiguration.h"

#include <charconv>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"

namespace ze {

namespace {

struct Entry {
    std::string tag;
    // The transparent std::less<> lets find() take a const char* key without building a
    // std::string.
    std::map<std::string, std::string, std::less<>> values;
};

// Lines are cut at '\n' only, so counting '\r' as a blank keeps it out of the last value of a line
// ending in "\r\n".
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits `tag key=value key="quoted value" ...`; false on an unterminated quote.
bool tokenize(std::string_view line, Entry& entry)
{
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    skipBlanks();
    size_t start = i;
    while (i < line.size() && !isBlank(line[i])) ++i;
    entry.tag = std::string(line.substr(start, i - start));
    // Each round takes one key: `page id=0 file="a b.png"` gives the tag page, id "0" and file "a
    // b.png". A key without '=' gets an empty value.
    while (true) {
        skipBlanks();
        if (i >= line.size()) return true;
        start = i;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=') ++i;
        std::string key(line.substr(start, i - start));
        std::string value;
        if (i < line.size() && line[i] == '=') {
            ++i;
            if (i < line.size() && line[i] == '"') {
                // The next quote closes the value; there is no escape character, so a quoted value
                // cannot contain a quote.
                size_t close = line.find('"', i + 1);
                if (close == std::string_view::npos) return false;
                value = std::string(line.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                start = i;
                while (i < line.size() && !isBlank(line[i])) ++i;
                value = std::string(line.substr(start, i - start));
            }
        }
        // A key repeated on the same line keeps its last value.
        entry.values[key] = value;
    }
}

// Accepts relative names with forward slashes and no ".." component, since parsePage() appends the
// name to the font's folder.
bool isSafePageName(const std::string& name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        // Compares whole components, so "img/../a.png" is rejected while "a..b.png" passes.
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

// Reads the lines of one file into a configuration, stopping at the first problem.
class BMFontParser {
public:
    BMFontParser(BMFontConfiguration& config, std::string* error) : m_config(config), m_error(error) {}

    bool parse(std::string_view text, const std::string& pageDirectory)
    {
        // Drops a UTF-8 byte order mark, which would otherwise become part of the first tag and
        // make that line pass as an unknown one.
        if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
        size_t pos = 0;
        while (pos < text.size()) {
            size_t end = text.find('\n', pos);
            if (end == std::string_view::npos) end = text.size();
            ++m_lineNumber;
            if (!parseLine(text.substr(pos, end - pos), pageDirectory)) return false;
            pos = end + 1;
        }
        return finish();
    }

private:
    // Returns false so that callers can report and leave in one statement. A line number of 0
    // leaves out the "line N" prefix.
    bool fail(const std::string& problem)
    {
        if (m_error) *m_error = m_lineNumber ? "line " + std::to_string(m_lineNumber) + ": " + problem : problem;
        return false;
    }

    // Reads one whole number into out. A missing key stores the fallback and is an error only when
    // required; a key that is present must be valid either way.
    bool number(const Entry& entry, const char* key, long& out, bool required = true, long fallback = 0)
    {
        auto it = entry.values.find(key);
        if (it == entry.values.end()) {
            out = fallback;
            return !required || fail(entry.tag + " has no " + key);
        }
        const std::string& text = it->second;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        // The number has to fill the whole value, so "12px" and an empty value fail, as does one
        // too large for a long.
        if (ec != std::errc() || end != text.data() + text.size())
            return fail(entry.tag + " has a bad " + key + " '" + text + "'");
        return true;
    }

    bool parseLine(std::string_view line, const std::string& pageDirectory)
    {
        Entry entry;
        if (!tokenize(line, entry)) return fail("unterminated quote");
        // Blank lines are skipped but still counted, which keeps the line numbers in messages
        // right.
        if (entry.tag.empty()) return true;
        if (entry.tag == "info") {
            auto face = entry.values.find("face");
            if (face != entry.values.end()) m_config.m_face = face->second;
            return true;
        }
        if (entry.tag == "common") return parseCommon(entry);
        // Everything else refers to the common line's page count and sizes.
        if ((entry.tag == "page" || entry.tag == "char") && !m_haveCommon) return fail(entry.tag + " before common");
        if (entry.tag == "page") return parsePage(entry, pageDirectory);
        if (entry.tag == "chars") return number(entry, "count", m_declaredChars);
        if (entry.tag == "char") return parseChar(entry);
        if (entry.tag == "kernings") return number(entry, "count", m_declaredKernings);
        if (entry.tag == "kerning") return parseKerning(entry);
        return true;  // other tools' extra lines
    }

    bool parseCommon(const Entry& entry)
    {
        long lineHeight, base, scaleW, scaleH, pages;
        if (!number(entry, "lineHeight", lineHeight) || !number(entry, "base", base) ||
            !number(entry, "scaleW", scaleW) || !number(entry, "scaleH", scaleH) || !number(entry, "pages", pages))
            return false;
        if (lineHeight <= 0) return fail("lineHeight must be above 0");
        if (scaleW <= 0 || scaleH <= 0) return fail("scaleW and scaleH must be above 0");
        // Limits the page list allocated below, whose length comes from the file.
        if (pages < 1 || pages > 64) return fail("pages must be 1 to 64");
        m_config.m_lineHeight = static_cast<float>(lineHeight);
        m_config.m_base = static_cast<float>(base);
        m_config.m_pageSize = Size(static_cast<float>(scaleW), static_cast<float>(scaleH));
        // An empty string marks a page not named yet: parsePage() uses it to detect a repeated id,
        // finish() to detect a missing page.
        m_config.m_pageFiles.assign(static_cast<size_t>(pages), std::string());
        m_haveCommon = true;
        return true;
    }

    bool parsePage(const Entry& entry, const std::string& pageDirectory)
    {
        long id;
        if (!number(entry, "id", id)) return false;
        auto file = entry.values.find("file");
        if (file == entry.values.end() || file->second.empty()) return fail("page has no file");
        // The ids are indexes into the page list, so with pages=2 only 0 and 1 are accepted.
        if (id < 0 || static_cast<size_t>(id) >= m_config.m_pageFiles.size()) return fail("page id out of range");
        if (!isSafePageName(file->second)) return fail("page file '" + file->second + "' leaves the font's folder");
        std::string& slot = m_config.m_pageFiles[static_cast<size_t>(id)];
        if (!slot.empty()) return fail("page " + std::to_string(id) + " given twice");
        slot = pageDirectory + file->second;
        return true;
    }

    bool parseChar(const Entry& entry)
    {
        // The page key alone is optional and falls back to 0.
        long id, x, y, width, height, xoffset, yoffset, xadvance, page;
        if (!number(entry, "id", id) || !number(entry, "x", x) || !number(entry, "y", y) ||
            !number(entry, "width", width) || !number(entry, "height", height) ||
            !number(entry, "xoffset", xoffset) || !number(entry, "yoffset", yoffset) ||
            !number(entry, "xadvance", xadvance) || !number(entry, "page", page, false))
            return false;
        if (id < 0 || id > 0x10FFFF) return fail("char id out of range");
        if (page < 0 || static_cast<size_t>(page) >= m_config.m_pageFiles.size()) return fail("char page out of range");
        const Size& pageSize = m_config.m_pageSize;
        // A cell may touch the page's edge: on a page 256 wide, x=250 with width=6 fits and
        // width=7 does not. Zero width or height is allowed, as for a space.
        if (x < 0 || y < 0 || width < 0 || height < 0 || x + width > pageSize.width || y + height > pageSize.height)
            return fail("char " + std::to_string(id) + " lies outside its page");
        // A repeated id overwrites the earlier character, yet m_charLines counts both lines, so
        // the declared count is checked against lines and not against distinct characters.
        BMFontChar& c = m_config.m_chars[static_cast<char32_t>(id)];
        c.id = static_cast<char32_t>(id);
        c.source = Rect(float(x), float(y), float(width), float(height));
        c.metrics = {float(xoffset), float(yoffset), float(width), float(height), float(xadvance)};
        c.page = static_cast<int>(page);
        ++m_charLines;
        return true;
    }

    bool parseKerning(const Entry& entry)
    {
        long first, second, amount;
        if (!number(entry, "first", first) || !number(entry, "second", second) || !number(entry, "amount", amount))
            return false;
        if (first < 0 || first > 0x10FFFF || second < 0 || second > 0x10FFFF) return fail("kerning id out of range");
        // The order of the pair matters: 65 then 86 has a different key from 86 then 65. Neither
        // character needs to have a char line, and a repeated pair keeps its last amount.
        m_config.m_kernings[BMFontConfiguration::pairKey(char32_t(first), char32_t(second))] = float(amount);
        ++m_kerningLines;
        return true;
    }

    bool finish()
    {
        // The problems below concern the whole file, so fail() should not name a line.
        m_lineNumber = 0;
        if (!m_haveCommon) return fail("no common line");
        for (size_t i = 0; i < m_config.m_pageFiles.size(); ++i)
            if (m_config.m_pageFiles[i].empty()) return fail("page " + std::to_string(i) + " is not given");
        // With 95 chars declared and 60 lines found the file was cut short and is refused; without
        // a declared count there is nothing to compare.
        if (m_declaredChars >= 0 && m_charLines != m_declaredChars)
            return fail("truncated: " + std::to_string(m_declaredChars) + " chars declared, " +
                        std::to_string(m_charLines) + " found");
        if (m_declaredKernings >= 0 && m_kerningLines != m_declaredKernings)
            return fail("truncated: " + std::to_string(m_declaredKernings) + " kernings declared, " +
                        std::to_string(m_kerningLines) + " found");
        if (m_config.m_chars.empty()) return fail("no characters");
        return true;
    }

    BMFontConfiguration& m_config;
    std::string* m_error;
    int m_lineNumber = 0;
    bool m_haveCommon = false;
    // These stay at -1 when the file declares no count, which switches off the matching check in
    // finish().
    long m_declaredChars = -1, m_declaredKernings = -1;
    long m_charLines = 0, m_kerningLines = 0;
};

namespace {

std::mutex g_cacheMutex;
// A null entry records a file that failed to load. Guarded by g_cacheMutex.
std::unordered_map<std::string, std::shared_ptr<const BMFontConfiguration>> g_cache;

}  // namespace

std::shared_ptr<BMFontConfiguration> BMFontConfiguration::parse(std::string_view text,
                                                                const std::string& pageDirectory, std::string* error)
{
    auto config = std::make_shared<BMFontConfiguration>();
    BMFontParser parser(*config, error);
    if (!parser.parse(text, pageDirectory)) return nullptr;
    return config;
}

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile)
{
    // Keyed by where the name leads, so a change of search paths finds the other file.
    std::string fullPath = FileUtils::getInstance()->fullPathForFilename(fntFile);
    // An unresolved name is its own key. If the file is found later, its full path is normally a
    // different key, so the remembered failure does not hide it.
    const std::string& key = fullPath.empty() ? fntFile : fullPath;
    // Held through reading and parsing, so two threads asking for the same file load it once;
    // requests for other fonts wait meanwhile.
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    auto cached = g_cache.find(key);
    if (cached != g_cache.end()) return cached->second;

    std::shared_ptr<const BMFontConfiguration> result;
    std::vector<uint8_t> bytes;
    if (fullPath.empty()) {
        log("BMFont '%s': file not found", fntFile.c_str());
    } else if (!FileUtils::readFile(fullPath, bytes)) {
        log("BMFont '%s': cannot read %s", fntFile.c_str(), fullPath.c_str());
    } else {
        std::string error;
        // Keeps the final slash: "fonts/ui.fnt" gives "fonts/". Without any slash, npos + 1 wraps
        // to 0 and the folder is empty.
        std::string directory = fullPath.substr(0, fullPath.find_last_of('/') + 1);
        result = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), directory, &error);
        if (!result) log("BMFont '%s': %s", fntFile.c_str(), error.c_str());
    }
    g_cache.emplace(key, result);
    return result;
}

// Fonts still held by callers stay alive through their shared_ptr; the next load() reads the file
// again.
void BMFontConfiguration::purgeCache()
{
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_cache.clear();
}

// The result points into m_chars, so it must not be used after the configuration is gone.
const BMFontChar* BMFontConfiguration::findChar(char32_t codePoint) const
{
    auto it = m_chars.find(codePoint);
    return it == m_chars.end() ? nullptr : &it->second;
}

std::optional<GlyphMetrics> BMFontConfiguration::glyphMetrics(char32_t codePoint) const
{
    const BMFontChar* c = findChar(codePoint);
    if (!c) return std::nullopt;
    return c->metrics;
}

float BMFontConfiguration::kerning(char32_t first, char32_t second) const
{
    // Spares fonts without kerning pairs a hash lookup for each pair of characters.
    if (m_kernings.empty()) return 0;
    auto it = m_kernings.find(pairKey(first, second));
    return it == m_kernings.end() ? 0.f : it->second;
}

}  // namespace ze
