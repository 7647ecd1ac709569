#include "ParticleBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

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
    std::map<std::string, std::string> entries;  // key -> "<type>value</type>", sorted like an exported plist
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
            for (int i = 0; i < 4; ++i) entries[c.op + parts[i]] = "<real>" + c.str(i) + "</real>";
        } else if (c.args.size() != 1) {
            bad("one value expected for");
        } else if (integers.count(c.op)) {
            entries[c.op] = "<integer>" + std::to_string(std::atoi(c.str(0).c_str())) + "</integer>";
        } else if (isNumber(c.str(0))) {
            entries[c.op] = "<real>" + c.str(0) + "</real>";
        } else {
            entries[c.op] = "<string>" + c.str(0) + "</string>";
        }
    }
    if (!entries.count("maxParticles") || !entries.count("textureFileName")) {
        std::fprintf(stderr, "assetgen: %s: a particle file needs maxParticles and textureFileName\n",
                     r.head.where.c_str());
        return false;
    }
    std::ostringstream o;
    o << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
      << "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : entries) o << "  <key>" << key << "</key>" << value << "\n";
    o << "</dict>\n</plist>\n";
    std::filesystem::path path = std::filesystem::path(outDir) / r.head.str(0);
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << o.str();
    return ok && bool(out);
}

}  // namespace assetgen
