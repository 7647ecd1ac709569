#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace assetgen {

// Remembers, per output, a hash of everything it was made from (its recipe text, the palette,
// the fonts and the generator itself). An output whose hash is unchanged and whose file exists
// is not made again.
class BuildCache {
public:
    explicit BuildCache(std::string outDir);

    static uint64_t hash(std::string_view data, uint64_t seed = 1469598103934665603ull);
    static uint64_t hashFile(const std::string& path, uint64_t seed);

    bool upToDate(const std::string& output, uint64_t h) const;
    void record(const std::string& output, uint64_t h);
    bool save() const;

private:
    std::string m_outDir;
    std::string m_file;
    std::map<std::string, uint64_t> m_old;
    std::map<std::string, uint64_t> m_new;
    mutable std::mutex m_mutex;
};

}  // namespace assetgen
