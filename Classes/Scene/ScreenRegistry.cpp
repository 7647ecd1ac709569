/*
 * Maps screen tags to factory functions and builds screens through them, so a caller needs only
 * the tag. add fills the table held by factories(), get reads it, and create runs the factory it
 * finds, logging through nameOf when there is none or it returns null.
 */
#include "Scene/ScreenRegistry.h"

#include <map>

#include "Scene/SceneChange.h"
#include "engine/base/Log.h"
#include "engine/scene/Layer.h"

namespace {

// Filled while static objects are initialised, so it must exist before the first of them.
std::map<int, ScreenRegistry::Factory>& factories()
{
    static std::map<int, ScreenRegistry::Factory> registered;
    return registered;
}

}  // namespace

ScreenRegistry::Factory ScreenRegistry::add(int tag, Factory factory)
{
    // operator[] inserts a null entry for a new tag, so a first registration returns null.
    Factory& slot = factories()[tag];
    const Factory before = slot;
    slot = factory;
    return before;
}

ScreenRegistry::Factory ScreenRegistry::get(int tag)
{
    // find, unlike operator[], leaves no null entry behind for an unknown tag.
    const auto it = factories().find(tag);
    return it == factories().end() ? nullptr : it->second;
}

ze::Layer* ScreenRegistry::create(int tag)
{
    const Factory factory = get(tag);
    if (!factory) {
        ze::log("ScreenRegistry: the %s screen (tag %d) is not part of this build", nameOf(tag), tag);
        return nullptr;
    }
    ze::Layer* screen = factory();
    if (!screen)
        ze::log("ScreenRegistry: the %s screen (tag %d) could not be set up", nameOf(tag), tag);
    return screen;
}

const char* ScreenRegistry::nameOf(int tag)
{
    switch (tag) {
    case ScreenTag::Title:
        return "title";
    case ScreenTag::Loading:
        return "loading";
    case ScreenTag::Map:
        return "map";
    case ScreenTag::Play:
        return "play";
    case ScreenTag::Challenge:
        return "challenge";
    default:
        return "unknown";
    }
}
