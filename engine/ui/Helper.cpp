/*
 * Finds nodes in a tree by name at any depth or by a path of direct children. The find functions
 * are silent, and the seek functions wrap them and log a miss with the layout file that the root
 * came from.
 */
#include "engine/ui/Helper.h"

#include "engine/base/Log.h"
#include "engine/ui/LayoutFileNode.h"
#include "engine/ui/ScrollView.h"

namespace ze::ui {

namespace {
std::string describeFile(const Node* root)
{
    std::string file = LayoutFileNode::fileOf(root);
    return file.empty() ? std::string("(not from a layout file)") : "\"" + file + "\"";
}
}  // namespace

Node* Helper::findByName(Node* root, const std::string& name)
{
    if (!root)
        return nullptr;
    for (Node* child : root->getChildren()) {
        if (child->getName() == name)
            return child;
        // Searches a child's whole subtree before its next sibling, so a deeper match in an
        // earlier branch wins over a direct child further on.
        if (Node* found = findByName(child, name))
            return found;
    }
    return nullptr;
}

Node* Helper::findByPath(Node* root, const std::string& path)
{
    Node* node = root;
    size_t start = 0;
    // "Panel/gold" looks up "Panel", then "gold" from position 6. A missing step sets node to null
    // and ends the walk, so no partial match is returned.
    while (node && start <= path.size()) {
        size_t slash = path.find('/', start);
        size_t end = slash == std::string::npos ? path.size() : slash;
        std::string name = path.substr(start, end - start);
        Node* child = node->getChildByName(name);
        // A scroll view's children live in its inner container.
        if (auto* scroll = dynamic_cast<ScrollView*>(node); !child && scroll)
            child = scroll->getInnerContainer()->getChildByName(name);
        node = child;
        if (slash == std::string::npos)
            break;
        start = slash + 1;
    }
    return node;
}

Node* Helper::seekWidgetByName(Node* root, const std::string& name)
{
    Node* found = findByName(root, name);
    if (!found)
        logMissing(root, name);
    return found;
}

Node* Helper::seekNodeByPath(Node* root, const std::string& path)
{
    Node* found = findByPath(root, path);
    if (!found)
        logMissing(root, path);
    return found;
}

void Helper::logMissing(Node* root, const std::string& what)
{
    // A null root is handled first because the messages below read the root's name.
    if (!root) {
        log("layout: looked up \"%s\" below a null node", what.c_str());
        return;
    }
    if (root->getName().empty())
        log("layout %s: no node \"%s\"", describeFile(root).c_str(), what.c_str());
    else
        log("layout %s: no node \"%s\" below \"%s\"", describeFile(root).c_str(), what.c_str(), root->getName().c_str());
}

// Needs a non-null node; cast() calls it only after the look-up succeeded and the type did not
// match.
void Helper::logWrongKind(Node* node, Node* root, const std::string& what)
{
    log("layout %s: node \"%s\" is a %s, not the kind asked for", describeFile(root).c_str(), what.c_str(),
        node->getTypeName());
}

}  // namespace ze::ui
