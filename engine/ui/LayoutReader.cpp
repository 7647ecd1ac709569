/*
 * Builds a node tree from JSON text by recursion. read() parses the text and makes the root,
 * readChildren() walks an array, and readNode() makes one node through the table in
 * createOfKind(), applies the common fields and goes back to readChildren() for what lies below.
 * One error string is shared by reference along the way: field readers note a problem in it, and
 * the code tests it at a few set points instead of after each field. Makers run before the common
 * fields, so a common field wins where both set the same property.
 */
#include "engine/ui/LayoutReader.h"

#include <map>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/ImageView.h"
#include "engine/files/JsonFields.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutFileNode.h"
#include "engine/ui/ListView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace ze::ui {

namespace {

using Maker = Node* (LayoutReader::*)(const JsonFields&);

// The value a member names from a fixed set; fallback (and the problem recorded) otherwise.
template <typename T>
T choice(const JsonFields& f, const char* member, const std::string& fallbackName,
         const std::map<std::string, T>& choices)
{
    std::string name = f.string(member, fallbackName);
    auto it = choices.find(name);
    if (it != choices.end())
        return it->second;
    // The message lists the accepted names in the map's key order, for hAlign "center, left,
    // right".
    std::string known;
    for (const auto& entry : choices)
        known += (known.empty() ? "" : ", ") + entry.first;
    f.fail("unknown " + std::string(member) + " '" + name + "' (" + known + ")");
    // at() throws for an absent key, so fallbackName must itself be one of the choices.
    return choices.at(fallbackName);
}

}  // namespace

// Returns null on failure, with the reason in error; a partly built tree is not handed out.
LayoutFileNode* LayoutReader::read(const std::string& text, std::string& error)
{
    rapidjson::Document document;
    if (!parseJsonText(text, document, error))
        return nullptr;
    JsonFields fields(document, "the file's top level", error);
    LayoutFileNode* root = LayoutFileNode::create(m_fileName);
    // A bad size is only noted in error here; the test in readChildren() then ends the read.
    root->setContentSize(fields.size("size", Size()));
    if (!readChildren(root, fields, 0, error))
        return nullptr;
    return error.empty() ? root : nullptr;
}

// depth is that of parent: the root passes 0, so its children are read at depth 1. False means
// that error holds the reason.
bool LayoutReader::readChildren(Node* parent, const JsonFields& fields, int depth, std::string& error)
{
    // This call can note a wrong type in error, so error is tested before a null result is taken
    // to mean that the node simply has no children.
    const rapidjson::Value* children = fields.array("children");
    if (!error.empty())
        return false;
    if (!children)
        return true;
    for (const auto& item : children->GetArray()) {
        Node* child = readNode(item, fields.where(), depth + 1, error);
        if (!child)
            return false;
        // A list places only what is in its own item vector, which pushBackCustomItem() fills
        // along with the container; a plain addChild() would leave the item without a place in the
        // line. The child is complete by now, size and scale included, so the list can measure it.
        if (auto* list = dynamic_cast<ListView*>(parent))
            list->pushBackCustomItem(child);
        else
            parent->addChild(child, child->getLocalZOrder());
    }
    return true;
}

Node* LayoutReader::readNode(const rapidjson::Value& value, const std::string& parentPath, int depth,
                             std::string& error)
{
    // Depth 64 is still read and 65 is refused, which bounds the recursion between this method and
    // readChildren().
    if (depth > kMaxDepth) {
        error = "nodes nested deeper than " + std::to_string(kMaxDepth) + " (in " + parentPath + ")";
        return nullptr;
    }
    if (!value.IsObject()) {
        error = "a child should be an object (in " + parentPath + ")";
        return nullptr;
    }
    // The same value is wrapped twice. The node's own path needs its name, so probe reads that
    // under the parent's path, and fields then reports everything else under the full one.
    JsonFields probe(value, parentPath, error);
    std::string name = probe.string("name");
    // A node 'menu' below the root gets the path 'menu', and its child 'ok' gets 'menu'/'ok'. The
    // compared text must stay equal to the one read() passes, or it would lead every path.
    std::string path = parentPath == "the file's top level" ? "'" + name + "'" : parentPath + "/'" + name + "'";
    JsonFields fields(value, path, error);
    std::string kind = fields.string("kind");
    // A name or kind of the wrong type stops here, before an empty kind could be reported as
    // missing.
    if (!error.empty())
        return nullptr;
    if (kind.empty()) {
        fields.fail("member 'kind' is missing");
        return nullptr;
    }
    Node* node = createOfKind(kind, fields);
    // Null comes either from a kind without a maker or from a maker that gave up, as
    // makeArmature() does. An unknown kind leaves error empty, so the maker's own message is not
    // overwritten.
    if (!node) {
        if (error.empty())
            fields.fail("unknown kind '" + kind + "'");
        return nullptr;
    }
    node->setName(name);
    // Follows the maker because the size and anchor that the kind gave itself serve as defaults
    // here.
    applyCommon(node, fields);
    // Makers and applyCommon() note a bad member and carry on, so their problems are caught
    // together at this point, before any child is read.
    if (!error.empty() || !readChildren(node, fields, depth, error))
        return nullptr;
    return node;
}

Node* LayoutReader::createOfKind(const std::string& kind, const JsonFields& fields)
{
    // Built once, on the first call. Names match exactly, case included. A new kind needs a maker
    // and an entry here; without the entry, readNode() reports it as unknown.
    static const std::map<std::string, Maker> makers = {
        {"Node", &LayoutReader::makeNode},
        {"Panel", &LayoutReader::makePanel},
        {"Button", &LayoutReader::makeButton},
        {"CheckBox", &LayoutReader::makeCheckBox},
        {"TextField", &LayoutReader::makeTextField},
        {"LoadingBar", &LayoutReader::makeLoadingBar},
        {"ScrollView", &LayoutReader::makeScrollView},
        {"ListView", &LayoutReader::makeListView},
        {"Armature", &LayoutReader::makeArmature},
        {"Particle", &LayoutReader::makeParticle},
        {"ImageView", &LayoutReader::makeImageView},
        {"Text", &LayoutReader::makeText},
        {"TextBMFont", &LayoutReader::makeTextBMFont},
        {"TextAtlas", &LayoutReader::makeTextAtlas},
        {"Sprite", &LayoutReader::makeSprite},
    };
    auto it = makers.find(kind);
    return it == makers.end() ? nullptr : (this->*(it->second))(fields);
}

void LayoutReader::applyCommon(Node* node, const JsonFields& f)
{
    // A kind that sizes itself (a picture, a text) keeps that size unless the file gives one.
    if (f.has("size"))
        node->setContentSize(f.size("size", node->getContentSize()));
    // The anchor falls back to the kind's own, so a Panel keeps its (0, 0), while an absent
    // position means the origin.
    node->setAnchorPoint(f.vec2("anchor", node->getAnchorPoint()));
    node->setPosition(f.vec2("position", Vec2()));
    Vec2 scale = f.scale("scale", Vec2(1, 1));
    node->setScale(scale.x, scale.y);
    node->setRotation(float(f.number("rotation", 0)));
    // The range is checked on the int, since the cast alone would turn 256 into 0. The clamp only
    // gives the setter a valid value until readNode() sees the error.
    int opacity = f.integer("opacity", 255);
    if (opacity < 0 || opacity > 255)
        f.fail("member 'opacity' should be from 0 to 255");
    node->setOpacity(uint8_t(std::clamp(opacity, 0, 255)));
    // Set only when given, so that a colour chosen by the kind is not replaced by white.
    if (f.has("color"))
        node->setColor(f.color3("color", Color3B::white()));
    node->setVisible(f.boolean("visible", true));
    // The node has no parent yet; the order is stored on it and read back when it is added to one.
    node->setLocalZOrder(f.integer("z", 0));
    node->setTag(f.integer("tag", Node::INVALID_TAG));
    // Chosen by class and not by kind name, so the flip members are not looked at for other nodes.
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setFlippedX(f.boolean("flipX", false));
        sprite->setFlippedY(f.boolean("flipY", false));
    }
    applyWidget(node, f);
}

void LayoutReader::applyWidget(Node* node, const JsonFields& f)
{
    // A plain Node, including one that stands in for a missing armature or particle file, is not a
    // widget and skips the touch fields.
    auto* widget = dynamic_cast<Widget*>(node);
    if (!widget)
        return;
    // Applied only when given because the kinds differ: a Panel starts with touch off, while
    // ScrollView::init() turns it on. The two members below are set on every widget, with true as
    // default.
    if (f.has("touchEnabled"))
        widget->setTouchEnabled(f.boolean("touchEnabled", false));
    widget->setSwallowTouches(f.boolean("swallowTouches", true));
    widget->setEnabled(f.boolean("enabled", true));
}

Node* LayoutReader::makeNode(const JsonFields&)
{
    Node* node = Node::create();
    return node;
}

Node* LayoutReader::makePanel(const JsonFields& f)
{
    Layout* panel = Layout::create();
    // The presence of the colour switches the background on. Without it the type stays NONE, and
    // backgroundOpacity has nothing to act on.
    if (f.has("backgroundColor")) {
        panel->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        panel->setBackGroundColor(f.color3("backgroundColor", Color3B::white()));
    }
    int opacity = f.integer("backgroundOpacity", 255);
    // Clamped without an error, unlike the common opacity: 300 becomes 255 and -5 becomes 0.
    panel->setBackGroundColorOpacity(uint8_t(std::clamp(opacity, 0, 255)));
    std::string image = f.string("backgroundImage");
    // The result is not tested: a picture that cannot be loaded leaves the panel without one, and
    // the read goes on.
    if (!image.empty())
        panel->setBackGroundImage(image);
    panel->setClippingEnabled(f.boolean("clipping", false));
    return panel;
}

Node* LayoutReader::makeButton(const JsonFields& f)
{
    Button* button = Button::create();
    // Unless the file says otherwise, the flag is on exactly when no size is given. It is set
    // before the textures load, and applyCommon() applies a given size afterwards.
    bool adapt = f.boolean("adaptSize", !f.has("size"));
    button->setIgnoreContentAdaptWithSize(adapt);
    button->loadTextures(f.string("normal"), f.string("pressed"), f.string("disabled"));
    std::string title = f.string("title");
    // The font, size and colour of a title count only along with its text; without a title they
    // are not read at all.
    if (!title.empty()) {
        if (f.has("titleFont"))
            button->setTitleFontName(f.string("titleFont"));
        if (f.has("titleSize"))
            button->setTitleFontSize(float(f.number("titleSize", 24)));
        if (f.has("titleColor"))
            button->setTitleColor(f.color3("titleColor", Color3B::white()));
        button->setTitleText(title);
    }
    return button;
}

Node* LayoutReader::makeImageView(const JsonFields& f)
{
    ImageView* view = ImageView::create();
    // The same default as in makeButton(): on unless the file gives a size.
    view->setIgnoreContentAdaptWithSize(f.boolean("adaptSize", !f.has("size")));
    view->loadTexture(f.string("image"));
    return view;
}

Node* LayoutReader::makeText(const JsonFields& f)
{
    Text* text = Text::create();
    // Font, colour and area keep the widget's own defaults when absent, while the font size gets
    // its default of 20 here.
    if (f.has("font"))
        text->setFontName(f.string("font"));
    text->setFontSize(float(f.number("fontSize", 20)));
    if (f.has("textColor"))
        text->setTextColor(f.color4("textColor", Color4B()));
    // The type is spelled out because it cannot be deduced from a braced list; calls that pass a
    // named map leave it out.
    text->setTextHorizontalAlignment(choice<TextHAlignment>(
        f, "hAlign", "left",
        {{"left", TextHAlignment::LEFT}, {"center", TextHAlignment::CENTER}, {"right", TextHAlignment::RIGHT}}));
    text->setTextVerticalAlignment(choice<TextVAlignment>(
        f, "vAlign", "top",
        {{"top", TextVAlignment::TOP}, {"center", TextVAlignment::CENTER}, {"bottom", TextVAlignment::BOTTOM}}));
    if (f.has("areaSize"))
        text->setTextAreaSize(f.size("areaSize", Size()));
    text->setString(f.string("text"));
    return text;
}

Node* LayoutReader::makeTextBMFont(const JsonFields& f)
{
    TextBMFont* text = TextBMFont::create();
    std::string font = f.string("font");
    // Without a font the node is still made and given its text, but no font file is asked for.
    if (!font.empty())
        text->setFntFile(font);
    text->setString(f.string("text"));
    return text;
}

Node* LayoutReader::makeTextAtlas(const JsonFields& f)
{
    TextAtlas* text = TextAtlas::create();
    // The default for startChar is the character "0", not a code of zero.
    text->setProperty(f.string("text"), f.string("charMap"), f.integer("itemWidth", 0), f.integer("itemHeight", 0),
                      f.string("startChar", "0"));
    return text;
}

Node* LayoutReader::makeCheckBox(const JsonFields& f)
{
    CheckBox* box = CheckBox::create();
    // The order is the two backgrounds, the cross, then the two disabled pictures, which differs
    // from the usual pairing by state.
    box->loadTextures(f.string("background"), f.string("backgroundSelected"), f.string("cross"),
                      f.string("backgroundDisabled"), f.string("crossDisabled"));
    box->setSelected(f.boolean("selected", false));
    return box;
}

Node* LayoutReader::makeTextField(const JsonFields& f)
{
    TextField* field = TextField::create();
    if (f.has("font"))
        field->setFontName(f.string("font"));
    field->setFontSize(float(f.number("fontSize", 20)));
    if (f.has("textColor"))
        field->setTextColor(f.color4("textColor", Color4B()));
    if (f.has("placeholderColor"))
        field->setPlaceHolderColor(f.color4("placeholderColor", Color4B()));
    field->setPlaceHolder(f.string("placeholder"));
    int maxLength = f.integer("maxLength", 0);
    // The error does not stop this maker; readNode() ends the read once it has returned.
    if (maxLength < 0)
        f.fail("member 'maxLength' should not be negative");
    // Set ahead of the text, so that the limit is in place when the text arrives.
    field->setMaxLength(maxLength);
    field->setString(f.string("text"));
    return field;
}

Node* LayoutReader::makeLoadingBar(const JsonFields& f)
{
    LoadingBar* bar = LoadingBar::create();
    bar->loadTexture(f.string("image"));
    // A bar from a file is full unless told otherwise, while one made by create() alone starts at
    // 0. setPercent() clamps, so 150 becomes 100 without an error.
    bar->setPercent(float(f.number("percent", 100)));
    bar->setDirection(choice<LoadingBar::Direction>(
        f, "direction", "left", {{"left", LoadingBar::Direction::LEFT}, {"right", LoadingBar::Direction::RIGHT}}));
    return bar;
}

// Reads the fields that scroll views and lists share. For a list, the virtual setDirection() and
// setContentSize() also run doLayout(), which has no items to place yet.
void LayoutReader::applyScrolling(ScrollView* view, const JsonFields& f)
{
    static const std::map<std::string, ScrollView::Direction> directions = {
        {"vertical", ScrollView::Direction::VERTICAL},
        {"horizontal", ScrollView::Direction::HORIZONTAL},
        {"both", ScrollView::Direction::BOTH},
        {"none", ScrollView::Direction::NONE},
    };
    view->setDirection(choice(f, "direction", "vertical", directions));
    // The view's size comes first: the inner container is at least that big.
    view->setContentSize(f.size("size", Size()));
    // For a view of 300 x 200, an innerSize of 300 x 150 becomes 300 x 200. In a list this size
    // does not last: the next doLayout() works it out from the items.
    view->setInnerContainerSize(f.size("innerSize", Size()));
    view->setScrollBarEnabled(f.boolean("scrollBar", true));
    view->setInertiaScrollEnabled(f.boolean("inertia", true));
    view->setBounceEnabled(f.boolean("bounce", false));
    // On by default here, while makePanel() leaves clipping off.
    view->setClippingEnabled(f.boolean("clipping", true));
    if (f.has("backgroundColor")) {
        view->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
        view->setBackGroundColor(f.color3("backgroundColor", Color3B::white()));
        view->setBackGroundColorOpacity(uint8_t(std::clamp(f.integer("backgroundOpacity", 255), 0, 255)));
    }
}

Node* LayoutReader::makeScrollView(const JsonFields& f)
{
    ScrollView* view = ScrollView::create();
    applyScrolling(view, f);
    return view;
}

Node* LayoutReader::makeListView(const JsonFields& f)
{
    static const std::map<std::string, ListView::Gravity> gravities = {
        {"left", ListView::Gravity::LEFT},     {"right", ListView::Gravity::RIGHT},
        {"center", ListView::Gravity::CENTER_HORIZONTAL},
        {"top", ListView::Gravity::TOP},       {"bottom", ListView::Gravity::BOTTOM},
    };
    ListView* list = ListView::create();
    applyScrolling(list, f);
    list->setItemsMargin(float(f.number("itemsMargin", 0)));
    ListView::Gravity gravity = choice(f, "gravity", "center", gravities);
    // The file has one word, center, for both directions, and the list's direction decides which
    // value it means. That is why applyScrolling() has to run first.
    if (gravity == ListView::Gravity::CENTER_HORIZONTAL && list->getDirection() == ScrollView::Direction::HORIZONTAL)
        gravity = ListView::Gravity::CENTER_VERTICAL;
    list->setGravity(gravity);
    return list;
}

Node* LayoutReader::makeArmature(const JsonFields& f)
{
    std::string file = f.string("file");
    std::string name = f.string("armature");
    // A member of the wrong type has already been noted, so it is not reported a second time as
    // missing.
    if (name.empty() && !f.failed())
        f.fail("member 'armature' is missing");
    // Stops before the shared animation data is touched; error is set, so readNode() passes the
    // failure on.
    if (f.failed())
        return nullptr;
    // The shared animation data may have been cleared since launch: register again (a no-op
    // when it is there).
    if (!file.empty())
        ArmatureDataManager::getInstance()->addArmatureFileInfo(file);
    Armature* armature = Armature::create(name);
    if (!armature) {
        log("layout \"%s\": armature \"%s\" of %s missing, a plain node stands in", m_fileName.c_str(), name.c_str(),
            f.where().c_str());
        return Node::create();
    }
    std::string movement = f.string("movement");
    // Three states in one int: 1 for true, 0 for false and -1 for a member that is absent, which
    // keeps "not given" apart from false.
    int loop = f.has("loop") ? (f.boolean("loop", false) ? 1 : 0) : -1;
    if (!movement.empty())
        armature->getAnimation()->play(movement, -1, loop);
    return armature;
}

Node* LayoutReader::makeParticle(const JsonFields& f)
{
    static const std::map<std::string, ParticleSystem::PositionType> types = {
        {"free", ParticleSystem::PositionType::FREE},
        {"relative", ParticleSystem::PositionType::RELATIVE},
        {"grouped", ParticleSystem::PositionType::GROUPED},
    };
    std::string file = f.string("file");
    // A missing name and a file that cannot be loaded end the same way, with a log line and a
    // plain node instead of an error.
    ParticleSystem* system = file.empty() ? nullptr : ParticleSystem::create(file);
    if (!system) {
        log("layout \"%s\": particles \"%s\" of %s missing, a plain node stands in", m_fileName.c_str(),
            file.c_str(), f.where().c_str());
        return Node::create();
    }
    // Without the member, the type stays as create() left it, so the fallback "free" serves only
    // for a name that is not in the table, which also records an error.
    if (f.has("positionType"))
        system->setPositionType(choice(f, "positionType", "free", types));
    system->setAutoRemoveOnFinish(f.boolean("autoRemove", false));
    return system;
}

Node* LayoutReader::makeSprite(const JsonFields& f)
{
    std::string image = f.string("image");
    Sprite* sprite = image.empty() ? nullptr : Sprite::create(image);
    if (!sprite)
        sprite = Sprite::create();  // the missing picture was logged; keep the node for look-ups
    // Other words leave the sprite's blending as it is and record no error, unlike the members
    // read through choice().
    if (f.string("blend") == "additive")
        sprite->setBlendFunc(BlendFunc::additive());
    return sprite;
}

}  // namespace ze::ui
