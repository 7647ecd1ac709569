#pragma once

#include <map>
#include <string>
#include <vector>

namespace assetgen {

// One recipe line: a command word, positional arguments and key=value options.
struct Command {
    std::string op;
    std::vector<std::string> args;
    std::map<std::string, std::string> opts;
    std::string where;  // "file:line", for messages

    double num(size_t i, double fallback = 0) const;
    std::string str(size_t i, const std::string& fallback = "") const;
    double opt(const std::string& key, double fallback) const;
    std::string optStr(const std::string& key, const std::string& fallback = "") const;
    bool has(const std::string& key) const { return opts.count(key) != 0; }
};

// A top-level entry (a picture, sheet member, font, sound, voice line or music track) and the
// indented lines below it.
struct Recipe {
    Command head;
    std::vector<Command> body;
    std::string text;   // the expanded source text: the entry's identity for the build stamp
    std::string sheet;  // the sheet a picture belongs to; empty for a picture file
};

// Every entry of every "*.rcp" file below a folder, read in name order. Entries whose header
// name holds a range "{A..B}" are expanded once per index: "$i" becomes the index (padded like
// the range's first number), "$n" the index counted from 0, and "{x|y|z}" the n-th choice.
// A header with "{x|y|z}" and no range makes one entry per choice ("$i" and "$n" count from 0).
class RecipeBook {
public:
    bool load(const std::string& directory);

    const std::vector<Recipe>& entries() const { return m_entries; }
    const std::map<std::string, std::string>& palette() const { return m_palette; }
    const std::string& paletteText() const { return m_paletteText; }

    static std::vector<std::string> tokenize(const std::string& line);
    static Command parseCommand(const std::string& line, const std::string& where);

private:
    bool loadFile(const std::string& path);
    void addBlock(const std::string& block, const std::string& where, const std::string& sheet);

    std::vector<Recipe> m_entries;
    std::map<std::string, std::string> m_palette;
    std::string m_paletteText;
};

}  // namespace assetgen
