#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "../support/BinaryRun.h"

namespace {

namespace fs = std::filesystem;

std::vector<std::string> linesOf(const std::string& log)
{
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

size_t linesWith(const std::string& log, const std::string& text)
{
    const std::vector<std::string> lines = linesOf(log);
    return static_cast<size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The log without the lines that carry a measured time (the loader's CPU figure, the name
// check's connection attempt).
std::vector<std::string> withoutTimings(const std::string& log)
{
    static const std::regex timed("[0-9.]+ ms");
    std::vector<std::string> lines = linesOf(log);
    std::erase_if(lines, [](const std::string& line) { return std::regex_search(line, timed); });
    return lines;
}

// The game's own resources, linked into a scratch folder, with sounds of the catalogue broken,
// emptied or missing: the title music among them, and sounds the bot's first steps play.
class BrokenSounds {
public:
    BrokenSounds() : m_root(fs::temp_directory_path() / ("zestrel-sounds-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_root);
        fs::create_directories(m_root);
        const std::string link = "cp -rs " + std::string(ZESTREL_RES_ROOT) + "/res " + (m_root / "res").string();
        EXPECT_EQ(std::system(link.c_str()), 0);
        const fs::path sounds = m_root / "res" / "f_sound";
        for (const char* name : {"fruit_bg.mp3", "snd_button_clicked.ogg", "fruit_hint.wav", "fruit_new_nv2.ogg", "fruit_za.mp3"})
            fs::remove(sounds / name);
        std::ofstream(sounds / "fruit_bg.mp3") << "not a sound";
        std::ofstream(sounds / "snd_button_clicked.ogg") << "OggS but cut short";
        std::ofstream(sounds / "fruit_hint.wav");
        std::ofstream(sounds / "fruit_new_nv2.ogg") << std::string(3000, '\x5a');
    }
    ~BrokenSounds() { fs::remove_all(m_root); }

    std::string root() const { return m_root.string(); }

private:
    fs::path m_root;
};

// The catalogue decodes ahead on a worker; a headless run still logs each bad file once, at the
// same moment on every run, and plays on.
TEST(CatalogueRun, BrokenSoundsAreLoggedOnceEachAndTwoRunsLogAlike)
{
    BrokenSounds sounds;
    std::string logs[2];
    for (std::string& log : logs) {
        BinaryRun run("sounds");
        run.run("--res-root " + sounds.root() + " --autoplay", 12);
        log = run.log();
        EXPECT_TRUE(run.logged("StartScene: first frame drawn")) << log;
    }
    for (const char* broken : {"\"fruit_bg.mp3\"", "\"snd_button_clicked.ogg\"", "\"fruit_hint.wav\"", "\"fruit_new_nv2.ogg\""})
        EXPECT_EQ(linesWith(logs[0], std::string("cannot decode sound file ") + broken), 1u) << broken << "\n" << logs[0];
    EXPECT_EQ(linesWith(logs[0], "\"fruit_za.mp3\" not found"), 1u) << logs[0];
    EXPECT_EQ(withoutTimings(logs[0]), withoutTimings(logs[1]));
}

}  // namespace
