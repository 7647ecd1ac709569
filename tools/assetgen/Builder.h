#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BuildCache.h"
#include "Palette.h"
#include "Recipe.h"

namespace assetgen {

// Turns the recipe book into build jobs (one per output file group), skips the unchanged ones
// and runs the rest on a pool of threads.
class Builder {
public:
    Builder(const RecipeBook& book, std::string outDir);

    // Returns false when any job failed (the others are still made).
    bool build(int threads, bool force);

    struct Job {
        std::string output;  // the file the stamp is kept for
        uint64_t hash = 0;
        std::function<bool()> run;
    };
    const std::vector<Job>& jobs() const { return m_jobs; }
    const Palette& palette() const { return m_palette; }

private:
    void collect();
    bool writeAnimation(const Recipe& recipe) const;
    // A sheet: its pictures and the cells of the flipbooks baked into it.
    bool writeSheet(const std::string& name, const std::vector<const Recipe*>& frames,
                    const std::vector<const Recipe*>& bakedAnims) const;
    uint64_t baseHash() const;

    const RecipeBook& m_book;
    std::string m_outDir;
    Palette m_palette;
    std::vector<Job> m_jobs;
    std::map<std::string, std::string> m_pictureSheet;  // every picture: its sheet, or "" for a file
};

}  // namespace assetgen
