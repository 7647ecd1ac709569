/*
 * Gives the dialogs their layout nodes, pictures and labels, mostly by forwarding to PlayNodes and
 * logging what is missing. require() also takes a null parent and then says so in its log line, so
 * a chain of look-ups can be checked once at its end.
 */
#include "Dialogs/DialogNodes.h"

#include "Scene/PlayNodes.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/text/Label.h"

void DialogNodes::loadSheets()
{
    ze::SpriteFrameCache* cache = ze::SpriteFrameCache::getInstance();
    // Asked by file name, so later dialogs skip the load.
    if (!cache->isSpriteFramesWithFileLoaded("f_assert0.plist"))
        cache->addSpriteFramesWithFile("f_assert0.plist");
}

ze::Node* DialogNodes::loadLayout(const std::string& file) { return PlayNodes::loadLayout(file); }

ze::Node* DialogNodes::find(ze::Node* parent, const std::string& name) { return PlayNodes::find(parent, name); }

ze::Node* DialogNodes::require(ze::Node* parent, const std::string& name)
{
    ze::Node* node = find(parent, name);
    if (!node)
        ze::log("Dialogs: the layout has no node \"%s\"%s", name.c_str(), parent ? "" : " (its parent is missing)");
    return node;
}

ze::Sprite* DialogNodes::sprite(const std::string& name)
{
    ze::Sprite* picture = ze::Sprite::create(name);
    if (!picture)
        ze::log("Dialogs: picture \"%s\" is missing", name.c_str());
    return picture;
}

ze::Node* DialogNodes::bmLabel(const std::string& font, const std::string& text)
{
    if (ze::Label* label = ze::Label::createWithBMFont(font, text))
        return label;
    ze::log("Dialogs: font \"%s\" is missing; the text \"%s\" is not shown", font.c_str(), text.c_str());
    // Callers set scale, anchor and position on the result unchecked, so an empty node stands in
    // for the label.
    return ze::Node::create();
}

void DialogNodes::setText(ze::Node* label, const std::string& text) { PlayNodes::setText(label, text); }

std::string DialogNodes::getText(ze::Node* label) { return PlayNodes::getText(label); }

ze::Node* DialogNodes::openOver(ze::Node* host, LayerNode kind, int arg, int tag)
{
    // The tag marks a dialog as open: while host has a child under it, a second request gets null
    // and no layer is created.
    if (!host || host->getChildByTag(tag))
        return nullptr;
    ze::Layer* dialog = PublicApi::GetInstance()->createLayer(kind, arg);
    if (dialog)
        host->addChild(dialog, 1, tag);
    return dialog;
}
