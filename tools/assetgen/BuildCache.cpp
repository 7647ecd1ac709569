/*
 * Keeps a stamp file of output names and hashes so that unchanged outputs can be skipped. Stamps
 * read at construction answer upToDate(), while record() gathers new ones that take effect on disk
 * at save(). The mutex lets several threads record at once.
 */
#include "BuildCache.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace assetgen {

namespace fs = std::filesystem;

// A missing stamp file leaves m_old empty, so everything counts as out of date.
BuildCache::BuildCache(std::string outDir) : m_outDir(std::move(outDir)), m_file(m_outDir + "/.assetgen-stamps") {
    std::ifstream in(m_file);
    std::string name, hex;
    while (in >> name >> hex) m_old[name] = std::strtoull(hex.c_str(), nullptr, 16);
}

uint64_t BuildCache::hash(std::string_view data, uint64_t h) {
    // FNV-1a. Passing a result as the next seed hashes the joined data, so hashFile() gets the
    // same value whatever its chunk size.
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t BuildCache::hashFile(const std::string& path, uint64_t seed) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return hash("missing:" + path, seed);
    std::vector<char> buf(1 << 16);
    uint64_t h = seed;
    while (in) {
        in.read(buf.data(), buf.size());
        h = hash(std::string_view(buf.data(), size_t(in.gcount())), h);
    }
    return h;
}

bool BuildCache::upToDate(const std::string& output, uint64_t h) const {
    std::lock_guard lock(m_mutex);
    auto it = m_old.find(output);
    return it != m_old.end() && it->second == h && fs::exists(m_outDir + "/" + output);
}

void BuildCache::record(const std::string& output, uint64_t h) {
    std::lock_guard lock(m_mutex);
    m_new[output] = h;
}

bool BuildCache::save() const {
    std::lock_guard lock(m_mutex);
    std::map<std::string, uint64_t> all = m_old;
    // New stamps replace old ones, and outputs not made this time keep theirs.
    for (auto& [k, v] : m_new) all[k] = v;
    std::ostringstream out;
    for (auto& [k, v] : all) {
        char hex[20];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(v));
        out << k << ' ' << hex << '\n';
    }
    std::string tmp = m_file + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary);
        f << out.str();
        if (!f) return false;
    }
    std::error_code ec;
    fs::rename(tmp, m_file, ec);
    return !ec;
}

}  // namespace assetgen
