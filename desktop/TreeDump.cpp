/*
 * Serialises a node tree, together with two sizes, into indented JSON and can save that text to a
 * file. writeTreeDump() builds the whole string through dumpTreeJson() before it opens the file,
 * and dumpTreeJson() streams through one writer that the helpers share. Each helper must therefore
 * close every object or array it opens, or the nesting of whatever follows would be wrong.
 */
#include "TreeDump.h"

#include <cstdio>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/scene/Node.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeSize(Writer& w, const char* key, const ze::Size& size)
{
    w.Key(key);
    w.StartObject();
    w.Key("width");
    w.Double(size.width);
    w.Key("height");
    w.Double(size.height);
    w.EndObject();
}

// Recurses depth first in getChildren() order, so a node's own fields precede its children and the
// call depth follows the tree's depth. The "text" key is left out when getDisplayText() yields
// nothing.
void writeNode(Writer& w, const ze::Node* node)
{
    w.StartObject();
    w.Key("class");
    w.String(node->getTypeName());
    w.Key("name");
    w.String(node->getName().c_str());
    w.Key("tag");
    w.Int(node->getTag());
    w.Key("position");
    w.StartArray();
    w.Double(node->getPositionX());
    w.Double(node->getPositionY());
    w.EndArray();
    w.Key("scale");
    w.StartArray();
    w.Double(node->getScaleX());
    w.Double(node->getScaleY());
    w.EndArray();
    w.Key("rotation");
    w.Double(node->getRotation());
    w.Key("opacity");
    w.Int(node->getOpacity());
    w.Key("visible");
    w.Bool(node->isVisible());
    w.Key("zorder");
    w.Int(node->getLocalZOrder());
    if (auto text = node->getDisplayText()) {
        w.Key("text");
        // The explicit length keeps any NUL characters inside the text.
        w.String(text->c_str(), static_cast<rapidjson::SizeType>(text->size()));
    }
    w.Key("children");
    w.StartArray();
    for (const ze::Node* child : node->getChildren())
        writeNode(w, child);
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string dumpTreeJson(const ze::Node* root, const ze::Size& frame, const ze::Size& design)
{
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.SetIndent(' ', 1);
    w.StartObject();
    writeSize(w, "frame", frame);
    writeSize(w, "design", design);
    w.Key("tree");
    // A key must be followed by a value, so a null root is written as "tree": null.
    if (root)
        writeNode(w, root);
    else
        w.Null();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

bool writeTreeDump(const std::string& path, const ze::Node* root, const ze::Size& frame, const ze::Size& design)
{
    std::string json = dumpTreeJson(root, frame, design);
    FILE* file = std::fopen(path.c_str(), "w");
    if (!file)
        return false;
    bool ok = std::fwrite(json.data(), 1, json.size(), file) == json.size();
    // Buffered data may fail to reach the file only at fclose(), so its result counts too. It
    // stands first in the && so that the file is closed even after a short write.
    ok = std::fclose(file) == 0 && ok;
    return ok;
}
