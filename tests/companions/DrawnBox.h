#pragma once

#include <algorithm>
#include <string>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

// The screen rectangle that the pictures under node cover: the union of the world boxes of
// every shown, not fully transparent sprite in its subtree, leaving out children named skip.
inline ze::Rect drawnBox(const ze::Node* node, const std::string& skip = "", float opacity = 1)
{
    ze::Rect box;
    if (!node || !node->isVisible() || (opacity *= node->getOpacity() / 255.0f) <= 0)
        return box;
    if (dynamic_cast<const ze::Sprite*>(node)) {
        const ze::Size& size = node->getContentSize();
        box = node->getNodeToWorldTransform().applyToRect(ze::Rect(0, 0, size.width, size.height));
    }
    for (const ze::Node* child : node->getChildren()) {
        if (!skip.empty() && child->getName() == skip)
            continue;
        const ze::Rect part = drawnBox(child, skip, opacity);
        if (part.size.width > 0 && part.size.height > 0)
            box = box.size.width > 0 ? box.unionWithRect(part) : part;
    }
    return box;
}

// The share of box's width that lies on a screen of the given width.
inline float shareOnScreen(const ze::Rect& box, float screenWidth = 540)
{
    if (box.size.width <= 0)
        return 0;
    const float left = std::max(box.getMinX(), 0.0f), right = std::min(box.getMaxX(), screenWidth);
    return std::max(0.0f, right - left) / box.size.width;
}
