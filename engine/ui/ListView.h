#pragma once

#include <vector>

#include "engine/ui/ScrollView.h"

namespace ze::ui {

// A scroll view whose items line up one after another with a margin: top to bottom in a
// vertical list, left to right in a horizontal one. The inner container grows to hold them.
class ListView : public ScrollView {
public:
    enum class Gravity { LEFT, RIGHT, CENTER_HORIZONTAL, TOP, BOTTOM, CENTER_VERTICAL };

    static ListView* create();

    void pushBackCustomItem(Node* item);
    void insertCustomItem(Node* item, size_t index);
    void removeItem(size_t index);
    void removeLastItem();
    void removeAllItems();
    // Null past the end.
    Node* getItem(size_t index) const;
    std::vector<Node*> getItems() const;
    // -1 when item is not in the list.
    int getIndex(const Node* item) const;

    void setItemsMargin(float margin);
    float getItemsMargin() const { return m_margin; }
    void setGravity(Gravity gravity);
    void setDirection(Direction direction) override;
    // Places the items again (after an item changed size).
    void doLayout();

    void setContentSize(const Size& size) override;
    const char* getTypeName() const override { return "ListView"; }

    ListView() = default;  // prefer create()

private:
    // Retained, so an item removed from the container by other code is dropped, not left dangling.
    std::vector<RefPtr<Node>> m_items;
    void dropDetachedItems();
    float m_margin = 0;
    Gravity m_gravity = Gravity::CENTER_HORIZONTAL;
};

}  // namespace ze::ui
