// Every asset of the catalogue (assets/catalogue.txt) exists below the built res/ folder and
// decodes: pictures as PNG through the engine, sheet frames in their sheets, bitmap-font
// characters in their fonts, sounds with a valid WAV / Ogg Vorbis / MP3 stream.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/PlistReader.h"
#include "engine/text/BMFontConfiguration.h"

namespace {

const std::string kRes = std::string(ZESTREL_RES_ROOT) + "/res/";

struct Entry {
    std::string kind, name, extra;
};

std::vector<Entry> catalogue() {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/assets/catalogue.txt");
    std::vector<Entry> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Entry e;
        ss >> e.kind >> e.name >> e.extra;
        out.push_back(e);
    }
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Why a sound file's bytes are not a stream of the format its name says; empty when they are.
std::string soundProblem(const std::string& name, const std::string& b) {
    std::string ext = name.substr(name.rfind('.'));
    if (ext == ".wav") {
        if (b.size() < 44 || b.compare(0, 4, "RIFF") || b.compare(8, 4, "WAVE")) return "no RIFF/WAVE header";
        if (b.find("data") == std::string::npos || b.size() < 44 + 2000) return "no sample data";
    } else if (ext == ".ogg") {
        if (b.size() < 64 || b.compare(0, 4, "OggS")) return "no Ogg page";
        if (b.find("\x01vorbis") == std::string::npos) return "no Vorbis stream";
        if (b.size() < 1000) return "too short to hold sound";
    } else if (ext == ".mp3") {
        size_t p = b.compare(0, 3, "ID3") ? 0 : 10 + ((b[6] & 127) << 21 | (b[7] & 127) << 14 | (b[8] & 127) << 7 | (b[9] & 127));
        if (b.size() < p + 1000 || (unsigned char)b[p] != 0xFF || ((unsigned char)b[p + 1] & 0xE0) != 0xE0)
            return "no MPEG audio frame";
    } else {
        return "unknown extension";
    }
    return "";
}

}  // namespace

TEST(AssetCatalogue, EveryEntryExistsAndDecodes) {
    std::vector<Entry> entries = catalogue();
    ASSERT_FALSE(entries.empty()) << "assets/catalogue.txt is missing or empty";
    std::map<std::string, ze::PlistValue> sheets;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.kind + " " + e.name + " " + e.extra);
        const std::string path = kRes + e.name;
        if (e.kind == "picture") {
            ze::Image img;
            ASSERT_TRUE(img.initWithImageFile(path));
            EXPECT_GT(img.getWidth(), 0);
            EXPECT_LE(img.getWidth(), 2048);
        } else if (e.kind == "frame") {
            if (!sheets.count(e.name)) {
                ze::PlistValue root;
                std::string error;
                ASSERT_TRUE(ze::PlistReader::parse(readAll(path), root, error)) << error;
                sheets[e.name] = root;
                std::string texture = root.asDict().at("metadata").asDict().at("textureFileName").asString();
                ze::Image img;
                EXPECT_TRUE(img.initWithImageFile(path.substr(0, path.rfind('/') + 1) + texture));
            }
            EXPECT_TRUE(sheets[e.name].asDict().at("frames").has(e.extra));
        } else if (e.kind == "font") {
            std::string error;
            auto font = ze::BMFontConfiguration::parse(readAll(path), path.substr(0, path.rfind('/') + 1), &error);
            ASSERT_TRUE(font) << error;
            for (char c : e.extra) EXPECT_NE(font->findChar(char32_t(c)), nullptr) << "character " << c;
            ASSERT_FALSE(font->getPageFiles().empty());
            ze::Image page;
            EXPECT_TRUE(page.initWithImageFile(font->getPageFiles()[0]));
        } else if (e.kind == "sound") {
            EXPECT_EQ(soundProblem(e.name, readAll(path)), "");
        } else {
            ADD_FAILURE() << "unknown catalogue kind";
        }
    }
}

// The add-time fallback relies on this picture being absent: the explanation of slot 0 comes
// from intro10, and an intro0 would silently replace it.
TEST(AssetCatalogue, NoIntroPictureForSlotZero) {
    EXPECT_FALSE(std::ifstream(kRes + "f_plist/props_intro/fruit_props_intro0.png").good());
}
