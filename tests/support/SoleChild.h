#pragma once

// A node whose only reference is its parent's, so that removing it from the parent frees it (as a
// node loaded from a layout is once the frame's release pool has been drained), and that notes
// when it is destroyed. Handlers that remove their own node are tested with it: under
// AddressSanitizer any use of the node after the engine let it go is reported.
// Header-only: several test programs include it.
#include "engine/scene/Node.h"

template <typename Base>
class SoleChild : public Base {
public:
    explicit SoleChild(bool& destroyed) : m_destroyed(destroyed) { m_destroyed = false; }
    ~SoleChild() override { m_destroyed = true; }

    // Made, initialised and added to parent, which then holds its only reference.
    static SoleChild* addTo(ze::Node* parent, bool& destroyed, int z = 0)
    {
        auto* node = new SoleChild(destroyed);
        node->init();
        parent->addChild(node, z);
        node->release();
        return node;
    }

private:
    bool& m_destroyed;
};
