/*
 * Turns a recipe book into a list of independent jobs, one per output file, and runs the outdated
 * ones on several threads. The constructor collects the jobs, each with a hash of its inputs and a
 * function that makes the output; build() compares those hashes with the stored stamps. Sheets
 * come last in the list because their content is known only after all entries have been read. Jobs
 * run in any order and side by side, so none may rely on a file another one writes.
 */
#include "Builder.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <thread>

#include "AnimationWriter.h"
#include "Flipbook.h"
#include "FontBuilder.h"
#include "FontFaces.h"
#include "MusicComposer.h"
#include "ParticleBuilder.h"
#include "PictureBuilder.h"
#include "PictureCache.h"
#include "Synth.h"

namespace assetgen {

namespace fs = std::filesystem;

// The jobs hold this and references to the book's recipes, so the Builder must stay where it is
// and the recipes must outlive it.
Builder::Builder(const RecipeBook& book, std::string outDir)
    : m_book(book), m_outDir(std::move(outDir)), m_palette(book.palette()) {
    collect();
}

uint64_t Builder::baseHash() const {
    // The generator's own code and the fonts it draws with are inputs of every output.
    uint64_t h = BuildCache::hashFile("/proc/self/exe", BuildCache::hash("assetgen"));
    // Every hash starts from this value, so a new palette or program makes all outputs again.
    h = BuildCache::hash(m_book.paletteText(), h);
    for (const char* font : {FontFaces::textPath(), FontFaces::emojiPath()}) {
        std::error_code ec;
        auto size = fs::file_size(font, ec);
        // A font counts by path and size; one that cannot be read counts as size 0.
        h = BuildCache::hash(std::string(font) + ":" + std::to_string(ec ? 0 : size), h);
    }
    return h;
}

void Builder::collect() {
    uint64_t base = baseHash();
    std::map<std::string, std::vector<const Recipe*>> sheets;
    std::vector<std::string> sheetOrder;
    std::string frameIndex, pictureTexts;
    for (const Recipe& r : m_book.entries()) {
        if (r.head.op != "pic") continue;
        m_pictureSheet[r.head.str(0)] = r.sheet;
        // Records which sheet each picture is in. Animation files list their sheets, so moving a
        // picture to another sheet has to change their hash even when their own recipe is the
        // same.
        frameIndex += r.head.str(0) + ":" + r.sheet + "\n";
        pictureTexts += r.text;
    }
    // A flipbook is drawn from the pictures its bones show.
    auto bakes = [](const Recipe& r) {
        return std::any_of(r.body.begin(), r.body.end(), [](const Command& c) { return c.op == "bake"; });
    };
    std::map<std::string, const Recipe*> pictureFiles;
    for (const Recipe& r : m_book.entries())
        if (r.head.op == "pic" && r.sheet.empty()) pictureFiles[r.head.str(0)] = &r;
    for (const Recipe& r : m_book.entries()) {
        const std::string& op = r.head.op;
        std::string name = r.head.str(0);
        if (op == "pack") {
            // A picture file that is also a frame of this sheet, under the same name.
            auto it = pictureFiles.find(name);
            if (r.sheet.empty() || it == pictureFiles.end())
                std::fprintf(stderr, "assetgen: %s: 'pack %s' needs a picture file recipe and a sheet\n",
                             r.head.where.c_str(), name.c_str());
            else
                sheets[r.sheet].push_back(it->second);
        } else if (op == "sheet") {
            // A sheet's entry is expected ahead of its pictures: it gets its place in sheetOrder
            // only while nothing is filed under its name.
            if (!sheets.count(name)) sheetOrder.push_back(name);
            sheets[name];
        } else if (op == "pic" && !r.sheet.empty()) {
            sheets[r.sheet].push_back(&r);
        } else if (op == "pic") {
            m_jobs.push_back({name, BuildCache::hash(r.text, base),
                              [this, &r] { return PictureBuilder::writePicture(r, m_palette, m_outDir); }});
        } else if (op == "font") {
            m_jobs.push_back({name, BuildCache::hash(r.text, base),
                              [this, &r] { return FontBuilder::write(r, m_palette, m_outDir); }});
        } else if (op == "anim") {
            uint64_t h = BuildCache::hash(frameIndex, BuildCache::hash(r.text, base));
            // The hash takes in all pictures and not just those shown, so any changed picture
            // remakes every flipbook.
            if (bakes(r)) h = BuildCache::hash(pictureTexts, h);
            m_jobs.push_back({name, h,
                              [this, &r] { return writeAnimation(r); }});
        } else if (op == "particle") {
            m_jobs.push_back({name, BuildCache::hash(r.text, base),
                              [this, &r] { return ParticleBuilder::write(r, m_outDir); }});
        } else if (op == "sound" || op == "music") {
            // op is copied into the job because the job runs long after this loop has ended.
            m_jobs.push_back({name, BuildCache::hash(r.text, base), [this, &r, op] {
                                  AudioBuffer audio = op == "music" ? MusicComposer::render(r) : Synth::render(r);
                                  return AudioEncoder::write(m_outDir + "/" + r.head.str(0), audio);
                              }});
        } else {
            std::fprintf(stderr, "assetgen: %s: unknown entry '%s', skipped\n", r.head.where.c_str(), op.c_str());
        }
    }
    // Two recipes for one file would race each other: the later one is kept.
    std::map<std::string, size_t> last;
    // Later entries overwrite earlier ones, leaving the last index for each output. For jobs a, b,
    // a the index of a is 2, so job 0 is dropped with a message and b, a remain.
    for (size_t i = 0; i < m_jobs.size(); ++i) last[m_jobs[i].output] = i;
    std::vector<Job> unique;
    for (size_t i = 0; i < m_jobs.size(); ++i) {
        if (last[m_jobs[i].output] == i) unique.push_back(std::move(m_jobs[i]));
        else std::fprintf(stderr, "assetgen: %s has more than one recipe; the last one is used\n", m_jobs[i].output.c_str());
    }
    m_jobs = std::move(unique);
    // The sheets flipbooks are baked into, with the animations baked into each.
    std::map<std::string, std::vector<const Recipe*>> baked;
    for (const Recipe& r : m_book.entries()) {
        if (r.head.op != "anim" || !bakes(r)) continue;
        Animation anim;
        if (!Animation::parse(r, m_palette, anim)) continue;  // its own job reports it
        for (const AnimArmature& a : anim.armatures) {
            if (!a.bake) continue;
            // A flipbook may name a sheet that has no entry of its own; it is added here and then
            // holds only flipbook pictures.
            if (!sheets.count(a.bake->sheet)) sheetOrder.push_back(a.bake->sheet);
            sheets[a.bake->sheet];
            std::vector<const Recipe*>& into = baked[a.bake->sheet];
            // Several armatures of one animation can bake into the same sheet, yet the animation
            // must be listed once, since writeSheet() bakes it whole.
            if (std::find(into.begin(), into.end(), &r) == into.end()) into.push_back(&r);
        }
    }
    for (const std::string& name : sheetOrder) {
        uint64_t h = BuildCache::hash("sheet:" + name, base);
        // Hashed in list order, so adding, removing or reordering frames also remakes the sheet.
        for (const Recipe* r : sheets[name]) h = BuildCache::hash(r->text, h);
        for (const Recipe* r : baked[name]) h = BuildCache::hash(pictureTexts, BuildCache::hash(r->text, h));
        // The lists are copied into the job, as sheets and baked are gone when it runs.
        m_jobs.push_back({name, h, [this, name, frames = sheets[name], anims = baked[name]] {
                              return writeSheet(name, frames, anims);
                          }});
    }
}

bool Builder::writeSheet(const std::string& name, const std::vector<const Recipe*>& frames,
                         const std::vector<const Recipe*>& bakedAnims) const {
    // Each call has its own picture cache, so jobs running at the same time do not share one.
    PictureCache pictures(m_book, m_palette);
    std::vector<std::unique_ptr<Flipbook>> flipbooks;
    std::vector<SpriteSheet::Frame> cells;
    bool ok = true;
    for (const Recipe* r : bakedAnims) {
        Animation anim;
        if (!Animation::parse(*r, m_palette, anim)) {
            // One bad animation does not stop the sheet from being written with the others, but
            // the job still reports failure and no new stamp is recorded.
            ok = false;
            continue;
        }
        flipbooks.push_back(std::make_unique<Flipbook>());
        // bake() stands before && so that it runs even after an earlier failure. The flipbooks are
        // held until the sheet is written, keeping alive whatever the cells refer to.
        ok = flipbooks.back()->bake(anim, [&](const std::string& frame) { return pictures.get(frame); }) && ok;
        for (const SpriteSheet::Frame& cell : flipbooks.back()->cellsOf(name)) cells.push_back(cell);
    }
    return PictureBuilder::writeSheet(name, frames, cells, m_palette, m_outDir) && ok;
}

bool Builder::writeAnimation(const Recipe& r) const {
    Animation source;
    if (!Animation::parse(r, m_palette, source)) return false;
    PictureCache pictures(m_book, m_palette);
    Flipbook flipbook;
    // Animations with a bake are baked here and again in the sheet's job, so baking must give the
    // same frame names each time for the file and the sheet to match.
    bool ok = flipbook.bake(source, [&](const std::string& name) { return pictures.get(name); });
    const Animation& anim = flipbook.animation();
    std::vector<std::string> sheets;
    for (const std::string& frame : anim.frameNames()) {
        // The flipbook's own frames are looked up first; the others are found through the sheets
        // noted in collect(), which jobs only read.
        std::string sheet = flipbook.sheetOf(frame);
        auto it = m_pictureSheet.find(frame);
        if (sheet.empty() && it != m_pictureSheet.end()) sheet = it->second;
        if (sheet.empty()) {
            std::fprintf(stderr, "assetgen: %s: frame '%s' is in no sheet\n", r.head.where.c_str(), frame.c_str());
            // The loop goes on after a missing frame so that all of them are reported in one run.
            // Unlike a sheet, the file is then not written at all.
            ok = false;
        } else if (std::find(sheets.begin(), sheets.end(), sheet) == sheets.end()) {
            sheets.push_back(sheet);
        }
    }
    for (const std::string& image : anim.imageNames()) {
        auto it = m_pictureSheet.find(image);
        // An image display needs a picture file of its own, so a picture that exists only within a
        // sheet is refused too.
        if (it == m_pictureSheet.end() || !it->second.empty()) {
            std::fprintf(stderr, "assetgen: %s: picture '%s' has no recipe\n", r.head.where.c_str(), image.c_str());
            ok = false;
        }
    }
    // Sorted so that the list does not depend on the order in which frames were met.
    std::sort(sheets.begin(), sheets.end());
    return ok && AnimationWriter::write(anim, sheets, m_outDir);
}

bool Builder::build(int threads, bool force) {
    BuildCache cache(m_outDir);
    std::vector<const Job*> todo;
    for (const Job& j : m_jobs)
        if (force || !cache.upToDate(j.output, j.hash)) todo.push_back(&j);
    std::atomic<size_t> next{0};
    std::atomic<bool> ok{true};
    auto worker = [&] {
        // The atomic counter hands out each index once; a thread stops when it draws one past the
        // end.
        for (size_t i; (i = next++) < todo.size();) {
            const Job& j = *todo[i];
            // Only successes are recorded, so an output whose hash has changed stays outdated
            // after a failure and is tried again next time. The other jobs carry on.
            if (j.run()) cache.record(j.output, j.hash);
            else ok = false;
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so n - 1 are started: 3 jobs with threads=8 give n=3, two new
    // threads and this one. threads=0 still leaves one worker.
    int n = std::max(1, std::min<int>(threads, int(todo.size())));
    for (int t = 1; t < n; ++t) pool.emplace_back(worker);
    worker();
    // All threads must have finished before the stamps are saved and the locals they use go away.
    for (auto& t : pool) t.join();
    if (!todo.empty()) {
        std::printf("assetgen: made %zu of %zu outputs in %s\n", todo.size(), m_jobs.size(), m_outDir.c_str());
        // Failing to save is reported but does not fail the build: the outputs are there, and the
        // next run only repeats the work.
        if (!cache.save()) std::fprintf(stderr, "assetgen: cannot save the build stamps in %s\n", m_outDir.c_str());
    }
    return ok;
}

}  // namespace assetgen
