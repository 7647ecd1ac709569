/*
 * Gives each body line a plist type from its key and value, collects the results in a map and
 * saves them as one property list. A bad line is reported and left out while the rest is still
 * written, provided the two required keys are present. The result is true only if no line was bad
 * and saving worked.
 */
#include "ParticleBuilder.h"

#include "PlistWriter.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

namespace assetgen {

namespace {

// The whole text has to be consumed, so "0.5" is a number while "12px" and empty text are not.
bool isNumber(const std::string& s) {
    char* end = nullptr;
    std::strtod(s.c_str(), &end);
    return !s.empty() && *end == 0;
}

}  // namespace

bool ParticleBuilder::write(const Recipe& r, const std::string& outDir) {
    static const std::set<std::string> integers = {"maxParticles", "emitterType", "blendFuncSource",
                                                   "blendFuncDestination"};
    static const std::set<std::string> colours = {"startColor", "startColorVariance", "finishColor",
                                                  "finishColorVariance"};
    // Entries sorted by key, like an exported particle file.
    struct Entry {
        const char* type;
        std::string text;
    };
    // A key given twice keeps its last value.
    std::map<std::string, Entry> entries;
    bool ok = true;
    for (const Command& c : r.body) {
        auto bad = [&](const char* what) {
            std::fprintf(stderr, "assetgen: %s: %s '%s'\n", c.where.c_str(), what, c.op.c_str());
            ok = false;
        };
        if (colours.count(c.op)) {
            if (c.args.size() != 4) {
                bad("a colour needs four numbers:");
                continue;
            }
            const char* parts[] = {"Red", "Green", "Blue", "Alpha"};
            // One colour line becomes four entries: startColor 1 0 0 1 is stored as startColorRed,
            // startColorGreen, startColorBlue and startColorAlpha.
            for (int i = 0; i < 4; ++i) entries[c.op + parts[i]] = {"real", c.str(i)};
        } else if (c.args.size() != 1) {
            bad("one value expected for");
        } else if (integers.count(c.op)) {
            entries[c.op] = {"integer", std::to_string(std::atoi(c.str(0).c_str()))};
        } else if (isNumber(c.str(0))) {
            // The number stays as written, so no digits change through rounding.
            entries[c.op] = {"real", c.str(0)};
        } else {
            entries[c.op] = {"string", c.str(0)};
        }
    }
    // Tested after the loop, so every bad line has been reported before giving up without a file.
    if (!entries.count("maxParticles") || !entries.count("textureFileName")) {
        std::fprintf(stderr, "assetgen: %s: a particle file needs maxParticles and textureFileName\n",
                     r.head.where.c_str());
        return false;
    }
    PlistWriter plist;
    for (const auto& [key, entry] : entries) {
        if (std::string(entry.type) == "integer")
            PlistWriter::addInteger(plist.root(), key, std::atoll(entry.text.c_str()));
        else if (std::string(entry.type) == "real")
            PlistWriter::addReal(plist.root(), key, entry.text);
        else
            PlistWriter::addString(plist.root(), key, entry.text);
    }
    // save comes first in the condition so that it runs even when ok is already false.
    return plist.save((std::filesystem::path(outDir) / r.head.str(0)).string()) && ok;
}

}  // namespace assetgen
