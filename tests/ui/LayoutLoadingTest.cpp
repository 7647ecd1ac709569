// Layout files: every kind is built with its fields, nodes are found by name and path, and
// broken files or look-ups are reported once with the file and the problem.
#include "ScratchResources.h"
#include "engine/ui/Button.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFileNode.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"

using namespace ze;
using namespace ze::ui;

namespace {

// Two tests load this tree whole, and the malformed-file test uses its first half as a truncated
// file. Nested names become the look-up paths, so "deep" is reached as "Panel_top/holder/deep".
// The pictures it names are written in SetUp, while missing.fnt is left out on purpose so that
// "scorelabel" has to do without its font. Changing a field here means changing the values
// expected in BuildsEveryKindAtItsPath.
const char* kHud = R"({
  "size": [540, 960],
  "children": [
    { "kind": "Panel", "name": "Panel_top", "size": [540, 283], "position": [0, 677], "tag": 3,
      "backgroundColor": [10, 20, 30], "backgroundOpacity": 100, "touchEnabled": true, "swallowTouches": false,
      "children": [
        { "kind": "Button", "name": "pause", "position": [500, 240], "normal": "btn.png", "z": 2 },
        { "kind": "Sprite", "name": "yingzi1", "image": "btn.png", "visible": false, "scale": [0.5, 2] },
        { "kind": "Text", "name": "caption", "text": "Hello", "fontSize": 18 },
        { "kind": "TextBMFont", "name": "scorelabel", "text": "120", "font": "missing.fnt" },
        { "kind": "TextAtlas", "name": "digits", "text": "42", "charMap": "digits.png",
          "itemWidth": 10, "itemHeight": 16, "startChar": "0" },
        { "kind": "CheckBox", "name": "horn_check", "background": "btn.png", "cross": "btn.png", "selected": true },
        { "kind": "TextField", "name": "name_input", "placeholder": "Your name", "maxLength": 6 },
        { "kind": "LoadingBar", "name": "bar", "image": "btn.png", "percent": 30 },
        { "kind": "ImageView", "name": "icon", "image": "btn.png", "rotation": 45, "opacity": 128 },
        { "kind": "Node", "name": "holder", "children": [ { "kind": "Node", "name": "deep" } ] }
      ] },
    { "kind": "ScrollView", "name": "scroll", "size": [300, 400], "innerSize": [300, 1000], "bounce": true,
      "children": [ { "kind": "Button", "name": "gate0", "normal": "btn.png", "position": [150, 950] } ] },
    { "kind": "ListView", "name": "list", "size": [200, 300], "itemsMargin": 4,
      "children": [ { "kind": "Panel", "name": "row0", "size": [200, 50] },
                    { "kind": "Panel", "name": "row1", "size": [200, 50] } ] }
  ]
})";

class LayoutLoadingTest : public ScratchResources {
protected:
    void SetUp() override
    {
        // The base must run first: it creates the scratch folder that the write helpers below
        // dereference.
        ScratchResources::SetUp();
        // The layout gives "pause" no size, so these 40 x 20 pixels are what its content size is
        // checked against.
        writePng("btn.png", 40, 20, 200, 0, 0);
        // 100 x 16 pixels make ten cells of the 10 x 16 that "digits" declares, one for each
        // character from "0" to "9".
        writePng("digits.png", 100, 16, 255, 255, 255);
        writeFile("f_test/hud.csb", kHud);
    }
};

TEST_F(LayoutLoadingTest, BuildsEveryKindAtItsPath)
{
    Node* root = CSLoader::createNode("f_test/hud.csb");
    // An ASSERT rather than an EXPECT, because everything after it needs a root.
    ASSERT_TRUE(root);
    EXPECT_EQ(LayoutFileNode::fileOf(root), "f_test/hud.csb");
    struct Case {
        const char* path;
        const char* kind;
    };
    // Paths start below the root, whose own name is not part of them. Each kind is the string from
    // the "kind" field, which getTypeName is expected to give back unchanged.
    const Case cases[] = {
        {"Panel_top", "Panel"},
        {"Panel_top/pause", "Button"},
        {"Panel_top/yingzi1", "Sprite"},
        {"Panel_top/caption", "Text"},
        {"Panel_top/scorelabel", "TextBMFont"},
        {"Panel_top/digits", "TextAtlas"},
        {"Panel_top/horn_check", "CheckBox"},
        {"Panel_top/name_input", "TextField"},
        {"Panel_top/bar", "LoadingBar"},
        {"Panel_top/icon", "ImageView"},
        {"Panel_top/holder/deep", "Node"},
        {"scroll", "ScrollView"},
        {"scroll/gate0", "Button"},  // through the inner container
        {"list/row1", "Panel"},
    };
    for (const Case& c : cases) {
        Node* node = Helper::seekNodeByPath(root, c.path);
        // A missing node ends the test here, since the next line dereferences it; a wrong kind
        // only records a failure and lets the loop go on.
        ASSERT_TRUE(node) << c.path;
        EXPECT_STREQ(node->getTypeName(), c.kind) << c.path;
    }
    // The search by name has to go down through Panel_top and holder, and must end at the same
    // object as the full path does.
    EXPECT_EQ(Helper::seekWidgetByName(root, "deep"), Helper::seekNodeByPath(root, "Panel_top/holder/deep"));

    Node* top = Helper::seekNodeByPath(root, "Panel_top");
    EXPECT_EQ(top->getPosition(), Vec2(0, 677));
    EXPECT_EQ(top->getContentSize(), Size(540, 283));
    EXPECT_EQ(top->getTag(), 3);
    // The static_cast checks nothing at run time; it relies on "Panel" building a Layout.
    EXPECT_FALSE(static_cast<Layout*>(top)->isSwallowTouches());
    Node* shadow = Helper::seekNodeByPath(root, "Panel_top/yingzi1");
    EXPECT_FALSE(shadow->isVisible());
    // 0.5 and 2 are exact in binary, so plain equality is enough; the two differ so that swapped
    // axes would show.
    EXPECT_EQ(shadow->getScaleX(), 0.5f);
    EXPECT_EQ(shadow->getScaleY(), 2.f);
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/pause")->getLocalZOrder(), 2);
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/pause")->getContentSize(), Size(40, 20));
    Node* icon = Helper::seekNodeByPath(root, "Panel_top/icon");
    EXPECT_EQ(icon->getRotation(), 45.f);
    EXPECT_EQ(icon->getOpacity(), 128);
    // A missing font keeps the text readable.
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/scorelabel")->getDisplayText(), "120");
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/digits")->getDisplayText(), "42");
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/caption")->getDisplayText(), "Hello");
    // The typed look-up gives null for a node of another kind, so the pointer is checked before
    // its use.
    auto* list = Helper::seekNodeByPath<ListView>(root, "list");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->getItems().size(), 2u);
    // "list" has no "bounce" field, so this checks the default, while "scroll" sets it to true.
    EXPECT_FALSE(list->isBounceEnabled());
    EXPECT_TRUE(Helper::seekNodeByPath<ScrollView>(root, "scroll")->isBounceEnabled());
}

TEST_F(LayoutLoadingTest, MissingNodeIsNullWithOneLineNamingFileAndPath)
{
    Node* root = CSLoader::createNode("f_test/hud.csb");
    ASSERT_TRUE(root);
    // Panel_top exists but "nothere" does not, so the look-up fails part of the way down; the log
    // line must still hold the whole path that was asked for.
    EXPECT_EQ(Helper::seekNodeByPath(root, "Panel_top/nothere/gold_label"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(root, "ghost"), nullptr);
    // Only lines holding both words count, so other messages from loading the same file do not
    // disturb the total. Exactly one also rules out a line for every level searched.
    EXPECT_EQ(countLogLines({"f_test/hud.csb", "Panel_top/nothere/gold_label"}), 1u);
    EXPECT_EQ(countLogLines({"f_test/hud.csb", "ghost"}), 1u);
    // A node of another kind than asked is null too (and logged).
    EXPECT_EQ(Helper::seekNodeByPath<Button>(root, "Panel_top/caption"), nullptr);
    // The match is case-sensitive and the path has no "Text" in it, so that word has to come from
    // the node's actual kind.
    EXPECT_EQ(countLogLines({"Panel_top/caption", "Text"}), 1u);
}

TEST_F(LayoutLoadingTest, MalformedFilesGiveNullAndNameTheProblem)
{
    // The text is an owned string because the truncated case is cut at run time; the other two
    // members point at literals.
    struct Case {
        const char* what;
        std::string text;
        const char* problem;
    };
    const std::string full = kHud;
    // Each problem is a piece of the expected log line, quotes included. The nested case wants
    // 'a'/'b', the chain of names leading to the bad node, and not merely the name of the field.
    const Case cases[] = {
        {"truncated", full.substr(0, full.size() / 2), "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"top level array", "[1, 2]", "top level"},
        {"position of wrong type", R"({"children":[{"kind":"Node","name":"a","position":"left"}]})", "'position'"},
        {"scale of wrong type", R"({"children":[{"kind":"Sprite","name":"s","scale":[1]}]})", "'scale'"},
        {"unknown kind", R"({"children":[{"kind":"Gadget","name":"g"}]})", "unknown kind 'Gadget'"},
        {"no kind", R"({"children":[{"name":"g"}]})", "'kind'"},
        {"children not an array", R"({"children":{"kind":"Node"}})", "'children'"},
        {"nested problem", R"({"children":[{"kind":"Node","name":"a","children":[{"kind":"Node","name":"b","tag":"x"}]}]})",
         "'a'/'b'"},
        {"opacity out of range", R"({"children":[{"kind":"Node","name":"a","opacity":300}]})", "'opacity'"},
        {"negative size", R"({"children":[{"kind":"Panel","name":"a","size":[-1, 5]}]})", "'size'"},
        {"unknown choice", R"({"children":[{"kind":"ScrollView","name":"s","direction":"diagonal"}]})",
         "unknown direction 'diagonal'"},
        {"armature without name", R"({"children":[{"kind":"Armature","name":"g","file":"x.ExportJson"}]})",
         "'armature'"},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same file, so the loader has to read it anew each time.
        writeFile("bad.csb", c.text);
        EXPECT_EQ(CSLoader::createNode("bad.csb"), nullptr) << c.what;
        EXPECT_EQ(countLogLines({"bad.csb", c.problem}), 1u) << c.what;
        // "truncated" and "empty" expect the same words for the same file name; with the old lines
        // kept, the second would count 2.
        ze::Log::setFile(path("log.txt"));  // start each case with an empty log
    }
    EXPECT_EQ(CSLoader::createNode("nowhere.csb"), nullptr);
    EXPECT_EQ(countLogLines({"nowhere.csb", "not found"}), 1u);
}

TEST_F(LayoutLoadingTest, DeepNestingIsRefused)
{
    // Builds 100 nodes, each inside the one before. Every node opens an object and an array, and
    // the closing loop plus the last "]}" shuts them all, the outermost pair included. The
    // brackets nest 202 deep but stay balanced, so the refusal comes from the depth and not from
    // broken JSON.
    std::string text = R"({"children":[)";
    for (int i = 0; i < 100; ++i)
        text += R"({"kind":"Node","name":"n","children":[)";
    for (int i = 0; i < 100; ++i)
        text += "]}";
    text += "]}";
    writeFile("deep.csb", text);
    EXPECT_EQ(CSLoader::createNode("deep.csb"), nullptr);
    EXPECT_EQ(countLogLines({"deep.csb", "deeper"}), 1u);
}

}  // namespace
