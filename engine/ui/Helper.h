#pragma once

#include <string>

#include "engine/scene/Node.h"

namespace ze::ui {

// Node look-ups in loaded layouts. Each gives null and writes one log line, naming the layout
// file and the path asked for, when nothing matches.
class Helper {
public:
    // The first node named name below root, depth first in child order (root itself excluded).
    static Node* seekWidgetByName(Node* root, const std::string& name);
    // Direct children along a '/'-separated path of names: "Panel_main/frame_up/gold_label".
    static Node* seekNodeByPath(Node* root, const std::string& path);
    // The same, silent: for callers that only test for a node.
    static Node* findByName(Node* root, const std::string& name);
    static Node* findByPath(Node* root, const std::string& path);

    template <typename T>
    static T* seekWidgetByName(Node* root, const std::string& name)
    {
        return cast<T>(seekWidgetByName(root, name), root, name);
    }
    template <typename T>
    static T* seekNodeByPath(Node* root, const std::string& path)
    {
        return cast<T>(seekNodeByPath(root, path), root, path);
    }

private:
    template <typename T>
    static T* cast(Node* node, Node* root, const std::string& what)
    {
        T* typed = dynamic_cast<T*>(node);
        if (node && !typed)
            logWrongKind(node, root, what);
        return typed;
    }
    static void logWrongKind(Node* node, Node* root, const std::string& what);
    static void logMissing(Node* root, const std::string& what);
};

// Shorthand for Helper::seekNodeByPath.
inline Node* seekByPath(Node* root, const std::string& path)
{
    return Helper::seekNodeByPath(root, path);
}

}  // namespace ze::ui
