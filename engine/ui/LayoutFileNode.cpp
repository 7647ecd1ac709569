/*
 * Makes the root node of a layout and, by walking up the parent chain, finds which file a node
 * came from.
 */
#include "engine/ui/LayoutFileNode.h"

namespace ze::ui {

LayoutFileNode* LayoutFileNode::create(const std::string& fileName)
{
    auto* node = createAndInit<LayoutFileNode>();
    node->m_fileName = fileName;
    return node;
}

std::string LayoutFileNode::fileOf(const Node* node)
{
    for (; node; node = node->getParent())
        if (auto* root = dynamic_cast<const LayoutFileNode*>(node))
            return root->m_fileName;
    return std::string();
}

}  // namespace ze::ui
