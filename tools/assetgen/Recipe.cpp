/*
 * Reads recipe files into a flat list of entries plus a colour palette. load() gathers the files
 * and hands each to loadFile(), which joins an unindented header and the indented lines below it
 * into a block. addBlock() then multiplies the block when its header holds a range or choices, and
 * parses each resulting text with parseCommand(). Numbers stay text until a consumer asks a
 * Command for them, so a bad number is reported only then, with its place in the recipe.
 */
#include "Recipe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace assetgen {

namespace fs = std::filesystem;

// A missing argument gives the fallback silently; one that does not begin with a number gives it
// with a message. strtod stops at the first character it cannot use, so "12px" counts as 12.
double Command::num(size_t i, double fallback) const {
    if (i >= args.size()) return fallback;
    char* end = nullptr;
    double v = std::strtod(args[i].c_str(), &end);
    if (end == args[i].c_str()) {
        std::fprintf(stderr, "assetgen: %s: '%s' is not a number, using %g\n", where.c_str(), args[i].c_str(), fallback);
        return fallback;
    }
    return v;
}

std::string Command::str(size_t i, const std::string& fallback) const { return i < args.size() ? args[i] : fallback; }

double Command::opt(const std::string& key, double fallback) const {
    auto it = opts.find(key);
    if (it == opts.end()) return fallback;
    char* end = nullptr;
    double v = std::strtod(it->second.c_str(), &end);
    if (end == it->second.c_str()) {
        std::fprintf(stderr, "assetgen: %s: option %s='%s' is not a number, using %g\n", where.c_str(), key.c_str(),
                     it->second.c_str(), fallback);
        return fallback;
    }
    return v;
}

std::string Command::optStr(const std::string& key, const std::string& fallback) const {
    auto it = opts.find(key);
    return it == opts.end() ? fallback : it->second;
}

// Splits on blanks; "..." groups (with \" and \n escapes) stay one token, quotes removed.
// A token may be key="quoted value".
std::vector<std::string> RecipeBook::tokenize(const std::string& line) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        // "# ..." starts a comment; "#rrggbb" is a colour.
        if (i >= line.size() || (line[i] == '#' && (i + 1 >= line.size() || line[i + 1] == ' '))) break;
        // Quotes only switch the splitting at blanks off and on and are then dropped: list="C5 E5"
        // becomes the single token list=C5 E5, and "" gives an empty token that still holds its
        // position.
        std::string tok;
        bool quoted = false;
        while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t'))) {
            char c = line[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (quoted && c == '\\' && i < line.size()) {
                char e = line[i++];
                tok += e == 'n' ? '\n' : e;
            } else {
                tok += c;
            }
        }
        out.push_back(tok);
    }
    return out;
}

Command RecipeBook::parseCommand(const std::string& line, const std::string& where) {
    Command cmd;
    cmd.where = where;
    auto toks = tokenize(line);
    if (toks.empty()) return cmd;
    cmd.op = toks[0];
    static const std::regex keyRe("^[a-z][a-z0-9_]*=");
    for (size_t i = 1; i < toks.size(); ++i) {
        std::smatch m;
        // Options are written unquoted on the left (key=...); a quoted positional argument that
        // happens to contain '=' was tokenised without quotes, so check the raw line too.
        if (std::regex_search(toks[i], m, keyRe) && line.find("\"" + toks[i]) == std::string::npos) {
            // The match includes the '=', so for f2=880 its length is 3: the key is the first 2
            // characters and the value starts at index 3. A repeated key keeps its last value.
            cmd.opts[toks[i].substr(0, m.length() - 1)] = toks[i].substr(m.length());
        } else {
            cmd.args.push_back(toks[i]);
        }
    }
    return cmd;
}

bool RecipeBook::load(const std::string& directory) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(directory, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->is_regular_file() && it->path().extension() == ".rcp") files.push_back(it->path());
    }
    if (ec || files.empty()) {
        std::fprintf(stderr, "assetgen: no recipes (*.rcp) found below %s\n", directory.c_str());
        return false;
    }
    // Directory order is unspecified. Sorting fixes the order of the entries and which file wins
    // when two define the same colour.
    std::sort(files.begin(), files.end());
    bool ok = true;
    // loadFile stands left of && so that the remaining files are still read after one has failed.
    for (auto& f : files) ok = loadFile(f.string()) && ok;
    return ok;
}

namespace {

// Replaces "{a|b|c}" groups by the n-th choice (the last one when there are fewer).
std::string pickChoices(const std::string& text, int n) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string::npos) break;
        size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        std::string inner = text.substr(open + 1, close - open - 1);
        out += text.substr(i, open - i);
        // A group without '|' is not a choice and is copied through with its braces.
        if (inner.find('|') == std::string::npos) {
            out += text.substr(open, close - open + 1);
        } else {
            std::vector<std::string> choices;
            std::stringstream ss(inner);
            std::string c;
            while (std::getline(ss, c, '|')) choices.push_back(c);
            // getline yields nothing after a trailing '|', so the empty last choice is added by
            // hand: "{a|}" gives "a" for n = 0 and nothing from n = 1 on.
            if (inner.back() == '|') choices.push_back("");
            out += choices[std::min<size_t>(n, choices.size() - 1)];
        }
        i = close + 1;
    }
    return out + text.substr(i);
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement is not itself searched again.
    for (size_t p = s.find(from); p != std::string::npos; p = s.find(from, p + to.size())) s.replace(p, from.size(), to);
    return s;
}

}  // namespace

void RecipeBook::addBlock(const std::string& block, const std::string& where, const std::string& sheet) {
    static const std::regex rangeRe("\\{([0-9]+)\\.\\.([0-9]+)\\}");
    std::string firstLine = block.substr(0, block.find('\n'));
    auto headerTokens = tokenize(firstLine);
    std::string headerName = headerTokens.size() > 1 ? headerTokens[1] : "";
    std::smatch m;
    std::vector<std::string> texts;
    if (std::regex_search(headerName, m, rangeRe)) {
        std::string lo = m[1].str();
        int a = std::atoi(lo.c_str()), b = std::atoi(m[2].str().c_str());
        // Padding comes from a lower bound that starts with 0: {08..11} gives 08, 09, 10, 11,
        // while {8..11} gives 8, 9, 10, 11. In both, $n runs from 0 to 3. A range that ends below
        // its start makes no entry.
        size_t width = lo.size() > 1 && lo[0] == '0' ? lo.size() : 1;
        std::string range = m[0].str();
        for (int i = a; i <= b; ++i) {
            char idx[16];
            std::snprintf(idx, sizeof idx, "%0*d", int(width), i);
            std::string t = replaceAll(block, range, idx);
            t = replaceAll(t, "$i", idx);
            t = replaceAll(t, "$n", std::to_string(i - a));
            texts.push_back(pickChoices(t, i - a));
        }
    } else if (static const std::regex choiceRe("\\{[^{}]*\\|[^{}]*\\}"); std::regex_search(headerName, m, choiceRe)) {
        // A header with choices but no range makes one entry per choice of its first group.
        int count = 1;
        // There is one choice more than there are separators: "{red|green|blue}" has two '|' and
        // makes three entries. Other groups in the block follow the same index, shorter ones
        // repeating their last choice.
        for (char ch : m[0].str()) count += ch == '|';
        for (int i = 0; i < count; ++i)
            texts.push_back(pickChoices(replaceAll(replaceAll(block, "$i", std::to_string(i)), "$n", std::to_string(i)), i));
    } else {
        texts.push_back(block);
    }
    for (auto& t : texts) {
        Recipe r;
        r.text = t;
        r.sheet = sheet;
        std::stringstream ss(t);
        std::string line;
        bool first = true;
        while (std::getline(ss, line)) {
            // Each command gets the header's place, so messages about a body line point to the top
            // of its entry.
            Command c = parseCommand(line, where);
            if (c.op.empty()) continue;
            if (first) r.head = c;
            else r.body.push_back(c);
            first = false;
        }
        m_entries.push_back(std::move(r));
    }
}

bool RecipeBook::loadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", path.c_str());
        return false;
    }
    std::string line, block, blockWhere, sheet;
    int lineNo = 0;
    // Closes the open block, if there is one. It reads sheet at the moment it runs, so it has to
    // run before a "sheet" or "end" line changes that, or the last picture would land in the wrong
    // sheet.
    auto flush = [&] {
        if (!block.empty()) addBlock(block, blockWhere, sheet);
        block.clear();
    };
    std::string name = fs::path(path).filename().string();
    while (std::getline(in, line)) {
        ++lineNo;
        auto toks = tokenize(line);
        // Blank and comment lines are skipped before the indent test, so they do not end a block.
        if (toks.empty()) continue;
        bool indented = line[0] == ' ' || line[0] == '\t';
        std::string where = name + ":" + std::to_string(lineNo);
        if (indented) {
            if (block.empty()) {
                std::fprintf(stderr, "assetgen: %s: indented line outside an entry, ignored\n", where.c_str());
                continue;
            }
            block += line + "\n";
            continue;
        }
        flush();
        if (toks[0] == "color") {
            if (toks.size() >= 3) m_palette[toks[1]] = toks[2];
            m_paletteText += line + "\n";
        } else if (toks[0] == "sheet") {
            sheet = toks.size() > 1 ? toks[1] : "";
            // The sheet line is an entry of its own, stored ahead of its members.
            Recipe r;
            r.head = parseCommand(line, where);
            r.text = line + "\n";
            m_entries.push_back(r);
        } else if (toks[0] == "end") {
            sheet.clear();
        } else {
            block = line + "\n";
            blockWhere = where;
        }
    }
    flush();
    return true;
}

}  // namespace assetgen
