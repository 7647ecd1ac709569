#include "Scene/PlayNodes.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/CSLoader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "engine/ui/TextBMFont.h"

ze::Node* PlayNodes::loadLayout(const std::string& file) { return ze::ui::CSLoader::createNode(file); }

ze::Node* PlayNodes::find(ze::Node* parent, const std::string& name)
{
    return parent ? ze::ui::Helper::findByName(parent, name) : nullptr;
}

ze::Node* PlayNodes::child(ze::Node* parent, const std::string& name)
{
    if (ze::Node* found = find(parent, name))
        return found;
    // Stand-ins for nodes whose parent is missing too live here for the whole run.
    static ze::Node* lost = [] {
        ze::Node* holder = ze::Node::create();
        holder->retain();
        return holder;
    }();
    ze::log("PlayNodes: node \"%s\" is missing from its layout; using an empty node", name.c_str());
    ze::Node* standIn = ze::Node::create();
    standIn->setName(name);
    standIn->setVisible(false);
    (parent ? parent : lost)->addChild(standIn);
    return standIn;
}

ze::Sprite* PlayNodes::sprite(const std::string& name, bool orEmpty)
{
    if (ze::Sprite* s = ze::Sprite::create(name))
        return s;
    if (!orEmpty)
        return nullptr;
    ze::log("PlayNodes: picture \"%s\" is missing; using an empty sprite", name.c_str());
    return ze::Sprite::create();
}

void PlayNodes::setText(ze::Node* label, const std::string& text)
{
    if (auto* bm = dynamic_cast<ze::ui::TextBMFont*>(label))
        bm->setString(text);
    else if (auto* plain = dynamic_cast<ze::Label*>(label))
        plain->setString(text);
    else if (auto* system = dynamic_cast<ze::ui::Text*>(label))
        system->setString(text);
    else if (auto* atlas = dynamic_cast<ze::ui::TextAtlas*>(label))
        atlas->setString(text);
}

std::string PlayNodes::getText(const ze::Node* label)
{
    if (!label)
        return "";
    return label->getDisplayText().value_or("");
}

void PlayNodes::tintByHue(ze::Node* effect, float hue)
{
    // Rotates a warm orange around the hue circle, as the hue skin does for the effect's pictures.
    auto channel = [hue](float offset) {
        const float v = 0.5f + 0.5f * std::cos(hue + offset);
        return static_cast<uint8_t>(std::lround(80 + 175 * v));
    };
    effect->setColor(ze::Color3B(channel(0), channel(-2.094f), channel(2.094f)));
}

void PlayNodes::showAdvertisement(int id) { ze::log("showAdvertisement(%d)", id); }
