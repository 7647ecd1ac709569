/*
 * Keeps an ordered vector of items beside the inner container's children. Adding or removing an
 * item changes both and then runs doLayout(), which measures the items, sizes the container and
 * places them; the setters for margin, gravity, direction and size end there too. The order in the
 * vector, not the z order, decides where an item stands.
 */
#include "engine/ui/ListView.h"

#include <algorithm>

namespace ze::ui {

ListView* ListView::create()
{
    return createAndInit<ListView>();
}

void ListView::pushBackCustomItem(Node* item)
{
    insertCustomItem(item, m_items.size());
}

void ListView::insertCustomItem(Node* item, size_t index)
{
    if (!item)
        return;
    // Has to come before doLayout(), which drops items whose parent is not the inner container.
    ScrollView::addChild(item, item->getLocalZOrder());
    // An index past the end appends.
    m_items.insert(m_items.begin() + std::ptrdiff_t(std::min(index, m_items.size())), item);
    doLayout();
}

void ListView::removeItem(size_t index)
{
    if (index >= m_items.size())
        return;
    // Holds the item through the erase, so that it is still alive for removeChild().
    RefPtr<Node> item = m_items[index];
    m_items.erase(m_items.begin() + std::ptrdiff_t(index));
    getInnerContainer()->removeChild(item.get(), true);
    doLayout();
}

void ListView::removeLastItem()
{
    if (!m_items.empty())
        removeItem(m_items.size() - 1);
}

void ListView::removeAllItems()
{
    m_items.clear();
    getInnerContainer()->removeAllChildrenWithCleanup(true);
    doLayout();
}

Node* ListView::getItem(size_t index) const
{
    return index < m_items.size() ? m_items[index].get() : nullptr;
}

std::vector<Node*> ListView::getItems() const
{
    std::vector<Node*> items;
    for (const auto& item : m_items)
        items.push_back(item.get());
    return items;
}

void ListView::dropDetachedItems()
{
    std::erase_if(m_items, [this](const RefPtr<Node>& item) { return item->getParent() != getInnerContainer(); });
}

int ListView::getIndex(const Node* item) const
{
    auto it = std::find_if(m_items.begin(), m_items.end(), [item](const RefPtr<Node>& i) { return i.get() == item; });
    return it == m_items.end() ? -1 : int(it - m_items.begin());
}

void ListView::setItemsMargin(float margin)
{
    m_margin = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity)
{
    m_gravity = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction)
{
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::setContentSize(const Size& size)
{
    ScrollView::setContentSize(size);
    doLayout();
}

void ListView::doLayout()
{
    // A size or direction can be set before init() has made the container.
    if (!getInnerContainer())
        return;
    dropDetachedItems();
    const bool vertical = getDirection() != Direction::HORIZONTAL;
    const Size& view = getContentSize();
    float total = 0;
    for (const RefPtr<Node>& item : m_items) {
        Rect box = item->getBoundingBox();
        total += vertical ? box.size.height : box.size.width;
    }
    // Three items of 50 with a margin of 10 need 150 + 20 = 170. The test keeps size() - 1 from
    // wrapping round on an empty list.
    if (!m_items.empty())
        total += m_margin * float(m_items.size() - 1);
    Size inner = vertical ? Size(view.width, total) : Size(total, view.height);
    setInnerContainerSize(inner);
    // Read back because the container is raised to at least the view's size, and alignment uses
    // that final size.
    const Size& fitted = getInnerContainerSize();

    // y grows upwards, so a vertical list starts at the top edge: at a height of 200, a first item
    // 50 high spans 150 to 200 and, after a margin of 10, the next spans 90 to 140.
    float cursor = vertical ? fitted.height : 0;
    for (const RefPtr<Node>& item : m_items) {
        // A mirrored item has a negative scale but takes up just as much room.
        Size size(item->getContentSize().width * std::abs(item->getScaleX()),
                  item->getContentSize().height * std::abs(item->getScaleY()));
        const Vec2& anchor = item->getAnchorPoint();
        if (vertical) {
            float x = 0;
            if (m_gravity == Gravity::RIGHT)
                x = fitted.width - size.width;
            else if (m_gravity != Gravity::LEFT)
                x = (fitted.width - size.width) / 2;
            // A position names the anchor point, so the anchor's offset is added to the item's
            // lower left corner.
            item->setPosition(x + anchor.x * size.width, cursor - size.height + anchor.y * size.height);
            cursor -= size.height + m_margin;
        } else {
            float y = 0;
            if (m_gravity == Gravity::TOP)
                y = fitted.height - size.height;
            else if (m_gravity != Gravity::BOTTOM)
                y = (fitted.height - size.height) / 2;
            item->setPosition(cursor + anchor.x * size.width, y + anchor.y * size.height);
            cursor += size.width + m_margin;
        }
    }
}

}  // namespace ze::ui
