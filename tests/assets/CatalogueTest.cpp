// Every asset of the catalogue (assets/catalogue.txt) exists below the built res/ folder and
// loads with the engine: pictures decode, sheet frames are in their sheets, bitmap fonts hold
// their characters, sounds decode through the engine's audio, animation files register and
// hold the armatures, movements and bones the game asks for, particle files load with their
// textures.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <iomanip>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/files/FileUtils.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Image.h"
#include "engine/files/PlistReader.h"
#include "engine/scene/Director.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/BMFontConfiguration.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace {

const std::string kRes = std::string(ZESTREL_RES_ROOT) + "/res/";

struct Entry {
    std::string kind, name, extra;
    std::vector<std::string> more;
};

std::vector<Entry> catalogue(const std::string& kind) {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/assets/catalogue.txt");
    std::vector<Entry> out;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream ss(line);
        Entry e;
        ss >> e.kind >> e.name >> e.extra;
        for (std::string word; ss >> word;) e.more.push_back(word);
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

// A node the game looks up in a layout: "layout FILE PATH KIND [hidden] [disabled] [scale=S]", the
// path quoted when a name holds a space; "{A..B}" in the path stands for one node per number.
struct LayoutNode {
    std::string file, path, kind;
    bool hidden = false, disabled = false;
    float scale = 1;
};

std::vector<LayoutNode> layoutNodes() {
    std::ifstream in(std::string(ZESTREL_SOURCE_DIR) + "/assets/catalogue.txt");
    std::vector<LayoutNode> out;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("layout ", 0) != 0) continue;
        std::istringstream ss(line.substr(7));
        LayoutNode n;
        ss >> n.file >> std::quoted(n.path) >> n.kind;
        for (std::string flag; ss >> flag;) {
            if (flag == "hidden") n.hidden = true;
            else if (flag == "disabled") n.disabled = true;
            else if (flag.rfind("scale=", 0) == 0) n.scale = std::stof(flag.substr(6));
            else ADD_FAILURE() << "unknown flag " << flag << " in: " << line;
        }
        size_t open = n.path.find('{'), dots = n.path.find("..");
        if (open == std::string::npos) {
            out.push_back(n);
            continue;
        }
        size_t close = n.path.find('}', dots);
        int from = std::stoi(n.path.substr(open + 1)), to = std::stoi(n.path.substr(dots + 2));
        for (int i = from; i <= to; ++i) {
            LayoutNode one = n;
            one.path = n.path.substr(0, open) + std::to_string(i) + n.path.substr(close + 1);
            out.push_back(one);
        }
    }
    return out;
}

bool isKind(ze::Node* node, const std::string& kind) {
    if (kind == "Panel") return dynamic_cast<ze::ui::Layout*>(node);
    if (kind == "ScrollView") return dynamic_cast<ze::ui::ScrollView*>(node);
    if (kind == "Button") return dynamic_cast<ze::ui::Button*>(node);
    if (kind == "Sprite") return dynamic_cast<ze::Sprite*>(node);
    if (kind == "TextBMFont") return dynamic_cast<ze::ui::TextBMFont*>(node);
    if (kind == "Armature") return dynamic_cast<ze::Armature*>(node);
    if (kind == "Text") return dynamic_cast<ze::ui::Text*>(node);
    if (kind == "TextField") return dynamic_cast<ze::ui::TextField*>(node);
    if (kind == "CheckBox") return dynamic_cast<ze::ui::CheckBox*>(node);
    ADD_FAILURE() << "the catalogue names an unknown kind " << kind;
    return false;
}

// Every file a layout names: pictures, fonts, animation files.
void namedFiles(const rapidjson::Value& node, std::vector<std::string>& out) {
    static const char* members[] = {"image", "normal", "pressed", "disabled", "backgroundImage", "background",
                                    "backgroundSelected", "cross", "charMap", "font", "titleFont", "file"};
    for (const char* m : members) {
        auto it = node.FindMember(m);
        if (it != node.MemberEnd() && it->value.IsString() && it->value.GetStringLength() > 0)
            out.push_back(it->value.GetString());
    }
    auto children = node.FindMember("children");
    if (children != node.MemberEnd() && children->value.IsArray())
        for (const auto& child : children->value.GetArray()) namedFiles(child, out);
}

std::vector<std::string> commaList(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    for (std::string item; std::getline(ss, item, ',');)
        if (!item.empty() && item != "-") out.push_back(item);
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

// Why a sound file's bytes are not a stream of the format its name says, or too short to hold
// a sound; empty when they are fine. (The engine decodes a cut-off stream without complaint.)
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

// The built resources as the game sees them: its search paths below the build folder, fresh
// caches, and audio on the dummy driver CTest selects.
class AssetCatalogue : public ::testing::Test {
protected:
    void SetUp() override {
        ze::FileUtils* files = ze::FileUtils::getInstance();
        m_oldRoot = files->getResourceRoot();
        m_oldPaths = files->getSearchPaths();
        files->setResourceRoot(ZESTREL_RES_ROOT);
        files->setSearchPaths({"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"});
        ze::Director::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
    }

    void TearDown() override {
        ze::Director::getInstance()->mainLoop(1 / 60.f);  // frees what the tests autoreleased
        ze::AudioEngine::destroyInstance();
        ze::ArmatureDataManager::destroyInstance();
        ze::SpriteFrameCache::destroyInstance();
        ze::Director::destroyInstance();
        ze::FileUtils::getInstance()->setResourceRoot(m_oldRoot);
        ze::FileUtils::getInstance()->setSearchPaths(m_oldPaths);
    }

    std::string m_oldRoot;
    std::vector<std::string> m_oldPaths;
};

TEST_F(AssetCatalogue, PicturesDecode) {
    std::vector<Entry> entries = catalogue("picture");
    ASSERT_FALSE(entries.empty()) << "assets/catalogue.txt is missing or empty";
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ze::Image img;
        ASSERT_TRUE(img.initWithImageFile(kRes + e.name));
        EXPECT_GT(img.getWidth(), 0);
        EXPECT_LE(img.getWidth(), 2048);
    }
}

TEST_F(AssetCatalogue, SheetsHoldTheirFrames) {
    std::map<std::string, ze::PlistValue> sheets;
    for (const Entry& e : catalogue("frame")) {
        SCOPED_TRACE(e.name + " " + e.extra);
        const std::string path = kRes + e.name;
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
    }
}

TEST_F(AssetCatalogue, FontsHoldTheirCharacters) {
    for (const Entry& e : catalogue("font")) {
        SCOPED_TRACE(e.name);
        const std::string path = kRes + e.name;
        std::string error;
        auto font = ze::BMFontConfiguration::parse(readAll(path), path.substr(0, path.rfind('/') + 1), &error);
        ASSERT_TRUE(font) << error;
        for (char c : e.extra) EXPECT_NE(font->findChar(char32_t(c)), nullptr) << "character " << c;
        ASSERT_FALSE(font->getPageFiles().empty());
        ze::Image page;
        EXPECT_TRUE(page.initWithImageFile(font->getPageFiles()[0]));
    }
}

TEST_F(AssetCatalogue, SoundsDecodeThroughTheEngine) {
    ze::AudioEngine* audio = ze::AudioEngine::getInstance();
    ASSERT_TRUE(audio->init()) << "no audio output, not even the dummy driver";
    for (const Entry& e : catalogue("sound")) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(soundProblem(e.name, readAll(kRes + e.name)), "");
        EXPECT_TRUE(audio->preloadEffect(kRes + e.name));
    }
}

// Each file registers; its armature has every movement (the one marked "@" first) and bone the
// game names, and every display it lists can be made (its frame is in a sheet the file loads).
TEST_F(AssetCatalogue, AnimationsHoldTheirArmaturesMovementsAndBones) {
    ze::ArmatureDataManager* manager = ze::ArmatureDataManager::getInstance();
    std::vector<Entry> entries = catalogue("armature");
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name + " " + e.extra);
        ASSERT_TRUE(manager->addArmatureFileInfo(e.name));
        auto data = manager->getArmatureData(e.extra);
        ASSERT_TRUE(data);
        // Two files share one armature name; the one just registered must be the one in use.
        EXPECT_EQ(data->fileName, e.name);
        ASSERT_FALSE(e.more.empty()) << "catalogue line without movements";
        for (std::string movement : commaList(e.more[0])) {
            bool first = movement[0] == '@';
            if (first) movement.erase(0, 1);
            int index = data->movementIndex(movement);
            EXPECT_GE(index, 0) << "movement " << movement;
            if (first) {
                EXPECT_EQ(index, 0) << "movement " << movement << " should come first";
            }
        }
        if (e.more.size() > 1)
            for (const std::string& bone : commaList(e.more[1])) {
                int index = data->boneIndex(bone);
                ASSERT_GE(index, 0) << "bone " << bone;
                EXPECT_GE(data->bones[size_t(index)].displays.size(), 2u) << "bone " << bone << " has no display slot 1";
            }
        ze::Armature* armature = ze::Armature::create(e.extra);
        ASSERT_TRUE(armature);
        for (size_t b = 0; b < data->bones.size(); ++b)
            for (size_t d = 0; d < data->bones[b].displays.size(); ++d)
                if (data->bones[b].displays[d].kind != ze::DisplayData::Kind::Empty) {
                    EXPECT_NE(armature->getBone(int(b))->getDisplay(int(d)), nullptr)
                        << "bone " << data->bones[b].name << " display " << d << " ("
                        << data->bones[b].displays[d].name << ")";
                }
    }
}

TEST_F(AssetCatalogue, ParticleFilesLoadWithTheirTextures) {
    std::vector<Entry> entries = catalogue("particle");
    ASSERT_FALSE(entries.empty());
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.name);
        ze::ParticleSystem* system = ze::ParticleSystem::create(e.name);
        ASSERT_TRUE(system);
        EXPECT_NE(system->getTexture(), nullptr);
        EXPECT_GT(system->getTotalParticles(), 0);
        system->update(0.5f);
        EXPECT_GT(system->getParticleCount(), 0u) << "emits nothing in half a second";
    }
}

// The nodes the screens look up exist with their kinds and starting states; an armature that
// could not be made would have been replaced by a plain node.
TEST_F(AssetCatalogue, LayoutsHoldTheNodesTheGameLooksUp) {
    std::vector<LayoutNode> nodes = layoutNodes();
    ASSERT_FALSE(nodes.empty());
    std::map<std::string, ze::Node*> layouts;
    for (const LayoutNode& n : nodes) {
        SCOPED_TRACE(n.file + " \"" + n.path + "\"");
        ze::Node*& root = layouts[n.file];
        if (!root) {
            root = ze::ui::CSLoader::createNode(n.file);
            ASSERT_TRUE(root) << "does not load";
            root->retain();
        }
        ze::Node* node = ze::ui::Helper::seekNodeByPath(root, n.path);
        ASSERT_TRUE(node) << "missing";
        EXPECT_TRUE(isKind(node, n.kind)) << "not a " << n.kind;
        EXPECT_EQ(node->isVisible(), !n.hidden);
        EXPECT_FLOAT_EQ(node->getScaleX(), n.scale);
        if (auto* button = dynamic_cast<ze::ui::Button*>(node)) {
            EXPECT_EQ(button->isEnabled(), !n.disabled);
        }
    }
    for (auto& [file, root] : layouts)
        if (root) root->release();
}

// Every picture, font and animation file a catalogued layout names is shipped (a picture may
// also be a frame of a catalogued sheet).
TEST_F(AssetCatalogue, LayoutsNameOnlyShippedFiles) {
    std::set<std::string> frames;
    for (const Entry& e : catalogue("frame")) frames.insert(e.extra);
    std::set<std::string> files;
    for (const LayoutNode& n : layoutNodes()) files.insert(n.file);
    for (const std::string& file : files) {
        rapidjson::Document doc;
        doc.Parse(ze::FileUtils::getInstance()->getStringFromFile(file).c_str());
        ASSERT_TRUE(doc.IsObject()) << file;
        std::vector<std::string> named;
        namedFiles(doc, named);
        for (const std::string& name : named)
            EXPECT_TRUE(ze::FileUtils::getInstance()->isFileExist(name) || frames.count(name))
                << file << " names " << name << ", which is not shipped";
    }
}

// The add-time fallback relies on this picture being absent: the explanation of slot 0 comes
// from intro10, and an intro0 would silently replace it.
TEST(AssetCatalogueTraps, NoIntroPictureForSlotZero) {
    EXPECT_FALSE(std::ifstream(kRes + "f_plist/props_intro/fruit_props_intro0.png").good());
}

}  // namespace
