#include "Scene/PlayNodes.h"

#include <cmath>
#include <cstdio>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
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
    // The label classes are tried one by one; a null label or another kind of node matches none
    // and is left as it is.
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
        // The cosine maps to v from 0 to 1 and so to a channel from 80 to 255, which never gets
        // fully dark. Hue 0 gives red 255 and, with a cosine of about -0.5, green and blue 124.
        const float v = 0.5f + 0.5f * std::cos(hue + offset);
        return static_cast<uint8_t>(std::lround(80 + 175 * v));
    };
    // 2.094 is a third of a circle in radians, which spaces the three channels evenly.
    effect->setColor(ze::Color3B(channel(0), channel(-2.094f), channel(2.094f)));
}

std::string PlayNodes::format(const char* pattern, int value)
{
    // Text beyond 95 characters is cut off, and the pattern must take exactly one int.
    char text[96];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

std::string PlayNodes::format(const char* pattern, int a, int b)
{
    char text[96];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

ze::Action* PlayNodes::after(ze::Node* node, float seconds, const std::function<void()>& callback)
{
    return node->runAction(ze::Sequence::create(ze::DelayTime::create(seconds), ze::CallFunc::create(callback)));
}

void PlayNodes::wobble(ze::Node* node, float a, float b, float c, int tag)
{
    std::vector<ze::FiniteTimeAction*> steps;
    // The angles are absolute and the last one is 0, so the node ends upright after 0.96 s
    // whatever its rotation was before.
    for (float angle : {a, 0.0f, -a, 0.0f, b, 0.0f, -b, 0.0f, c, 0.0f, -c, 0.0f}) {
        ze::ActionInterval* turn = ze::RotateTo::create(0.08f, angle);
        // Swings outward slow down towards their peak and swings back start slowly from it, as a
        // pendulum does.
        steps.push_back(angle != 0 ? static_cast<ze::FiniteTimeAction*>(ze::EaseSineOut::create(turn))
                                   : static_cast<ze::FiniteTimeAction*>(ze::EaseSineIn::create(turn)));
    }
    ze::Action* shake = ze::Sequence::createWithVector(steps);
    shake->setTag(tag);
    node->runAction(shake);
}

bool PlayNodes::openDialog(ze::Node* container, LayerNode kind, int arg, int tag, int z)
{
    // A dialog already under this tag counts as success, and kind and arg are then ignored.
    if (container->getChildByTag(tag))
        return true;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(kind, arg);
    if (!dialog) {
        ze::log("GameScene: dialog kind %d is not available; the play goes on", static_cast<int>(kind));
        return false;
    }
    container->addChild(dialog, z, tag);
    return true;
}
