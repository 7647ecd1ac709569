// layoutshot: draws a UI layout (".csb") offscreen at 540 x H and writes a PNG, for reviewing
// layouts without the game's screen code.
//
//   layoutshot LAYOUT OUT.png [--height H] [--cut] [--sheet PLIST]... [--scroll PATH=Y]...
//              [--show PATH]... [--frames N] [--levels PATH=UNLOCKED] [--at X,Y]
//              [--backdrop OPACITY] [--sprite IMAGE=X,Y]...
//
// Shorter design heights are drawn the way the play scene fits its 540 x 960 layouts: scaled
// about the bottom centre, margins filled; --cut draws the layout unscaled instead, so the top
// is lost. --scroll sets the inner container of the scroll view at PATH to y; --show makes a
// node visible that the layout hides. --levels numbers the level buttons "Button%d" of the scroll
// view at PATH as the map screen does, the first UNLOCKED of them enabled and marked. --at places
// the layout as a screen that adds it there, over a black --backdrop; --sprite adds a picture
// that screen code adds.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/TextBMFont.h"

namespace {

struct Options {
    std::string layout, out;
    float height = 960;
    bool cut = false;
    int frames = 4;
    std::vector<std::string> sheets, shows;
    std::vector<std::pair<std::string, float>> scrolls;
    std::string levelsPath;
    int unlocked = 0;
    ze::Vec2 at;
    int backdrop = 0;
    std::vector<std::pair<std::string, ze::Vec2>> sprites;
};

bool readPoint(const char* text, ze::Vec2& out)
{
    return std::sscanf(text, "%f,%f", &out.x, &out.y) == 2;
}

// The map screen's look of its level buttons: the number, and the marks of an unlocked level.
void numberLevels(ze::Node* scroll, int unlocked)
{
    for (int i = 0;; ++i) {
        auto* button = dynamic_cast<ze::ui::Button*>(ze::ui::Helper::findByName(scroll, "Button" + std::to_string(i)));
        if (!button)
            return;
        ze::ui::TextBMFont* label = ze::ui::TextBMFont::create(std::to_string(i + 1), "f_map/font_map0.fnt");
        label->setPosition(39, 55);
        label->setScale(i <= 8 ? 0.77f : i <= 98 ? 0.69f : 0.59f);
        button->addChild(label, 1);
        if (i >= unlocked) {
            label->setColor(ze::Color3B(0, 0, 0));
            label->setOpacity(76);
            continue;
        }
        button->setEnabled(true);
        for (auto [image, x, y] : {std::tuple{"f_map/map_x4.png", 26, 38}, {"f_map/map_x4.png", 57, 38},
                                   {"f_map/map_x5.png", 42, 33}}) {
            ze::Sprite* mark = ze::Sprite::create(image);
            mark->setPosition(float(x), float(y));
            button->addChild(mark, 1);
        }
    }
}

bool parse(int argc, char** argv, Options& o)
{
    std::vector<std::string> free;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool hasValue = i + 1 < argc;
        if (a == "--cut") {
            o.cut = true;
        } else if (a == "--height" && hasValue) {
            o.height = float(std::atof(argv[++i]));
        } else if (a == "--frames" && hasValue) {
            o.frames = std::atoi(argv[++i]);
        } else if (a == "--sheet" && hasValue) {
            o.sheets.push_back(argv[++i]);
        } else if (a == "--show" && hasValue) {
            o.shows.push_back(argv[++i]);
        } else if (a == "--scroll" && hasValue) {
            std::string v = argv[++i];
            size_t eq = v.find('=');
            if (eq == std::string::npos)
                return false;
            o.scrolls.emplace_back(v.substr(0, eq), float(std::atof(v.c_str() + eq + 1)));
        } else if (a == "--levels" && hasValue) {
            std::string v = argv[++i];
            size_t eq = v.find('=');
            if (eq == std::string::npos)
                return false;
            o.levelsPath = v.substr(0, eq);
            o.unlocked = std::atoi(v.c_str() + eq + 1);
        } else if (a == "--at" && hasValue) {
            if (!readPoint(argv[++i], o.at))
                return false;
        } else if (a == "--backdrop" && hasValue) {
            o.backdrop = std::atoi(argv[++i]);
        } else if (a == "--sprite" && hasValue) {
            std::string v = argv[++i];
            size_t eq = v.find('=');
            ze::Vec2 p;
            if (eq == std::string::npos || !readPoint(v.c_str() + eq + 1, p))
                return false;
            o.sprites.emplace_back(v.substr(0, eq), p);
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            free.push_back(a);
        }
    }
    if (free.size() != 2 || o.height <= 0 || o.height > 960)
        return false;
    o.layout = free[0];
    o.out = free[1];
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    Options o;
    if (!parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: layoutshot LAYOUT OUT.png [--height H] [--cut] [--sheet PLIST]... "
                             "[--scroll PATH=Y]... [--show PATH]... [--frames N]\n");
        return 2;
    }
    ze::GLView* view = ze::GLView::create(ze::Backend::Offscreen, "layoutshot", ze::Size(540, o.height));
    if (!view || !view->isOpenGLReady()) {
        std::fprintf(stderr, "layoutshot: no offscreen GL\n");
        return 1;
    }
    view->setDesignResolutionSize(540, o.height, ze::ResolutionPolicy::ShowAll);
    ze::Director* director = ze::Director::getInstance();
    director->setOpenGLView(view);
    ze::FileUtils* files = ze::FileUtils::getInstance();
    files->setResourceRoot(ZESTREL_RES_ROOT);
    files->setSearchPaths({"res", "res/f_plist", "res/f_armature", "res/f_sound", "res/f_levels"});
    for (const std::string& sheet : o.sheets)
        if (!ze::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet))
            std::fprintf(stderr, "layoutshot: sheet %s did not load\n", sheet.c_str());

    ze::Node* root = ze::ui::CSLoader::createNode(o.layout);
    if (!root) {
        std::fprintf(stderr, "layoutshot: %s did not load (see the log)\n", o.layout.c_str());
        return 1;
    }
    for (const auto& [path, y] : o.scrolls) {
        auto* scroll = dynamic_cast<ze::ui::ScrollView*>(ze::ui::Helper::seekNodeByPath(root, path));
        if (!scroll) {
            std::fprintf(stderr, "layoutshot: no scroll view %s\n", path.c_str());
            return 1;
        }
        scroll->setInnerContainerPosition(ze::Vec2(0, y));
    }
    if (!o.levelsPath.empty()) {
        ze::Node* scroll = ze::ui::Helper::seekNodeByPath(root, o.levelsPath);
        if (!scroll) {
            std::fprintf(stderr, "layoutshot: no node %s\n", o.levelsPath.c_str());
            return 1;
        }
        numberLevels(scroll, o.unlocked);
    }
    for (const std::string& path : o.shows) {
        ze::Node* node = ze::ui::Helper::seekNodeByPath(root, path);
        if (!node) {
            std::fprintf(stderr, "layoutshot: no node %s\n", path.c_str());
            return 1;
        }
        node->setVisible(true);
    }

    ze::Scene* scene = ze::Scene::create();
    ze::Node* holder = ze::Node::create();
    if (o.backdrop > 0)
        holder->addChild(ze::LayerColor::create(ze::Color4B(0, 0, 0, uint8_t(std::min(o.backdrop, 255))), 540, 960));
    root->setPosition(o.at);
    holder->addChild(root);
    for (const auto& [image, p] : o.sprites) {
        ze::Sprite* sprite = ze::Sprite::create(image);
        if (!sprite) {
            std::fprintf(stderr, "layoutshot: no picture %s\n", image.c_str());
            return 1;
        }
        sprite->setPosition(p);
        holder->addChild(sprite);
    }
    scene->addChild(holder);
    if (o.height < 960 && !o.cut) {
        const float scale = o.height / 960;
        const float offset = (540 - 540 * scale) / 2;
        holder->setScale(scale);
        holder->setPosition(offset, 0);
        ze::LayerColor* margins = ze::LayerColor::create(ze::Color4B(178, 226, 170, 255), 540 / scale, 960);
        margins->setPosition(-offset / scale, 0);
        holder->addChild(margins, -1);
    }
    director->runWithScene(scene);
    for (int i = 0; i < o.frames; ++i)
        director->mainLoop(1 / 60.f);
    if (!view->saveFramebufferPng(o.out)) {
        std::fprintf(stderr, "layoutshot: %s could not be written\n", o.out.c_str());
        return 1;
    }
    return 0;
}
