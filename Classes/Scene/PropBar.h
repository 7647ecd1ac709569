#pragma once

#include "engine/math/Vec2.h"

class BoxTile;
class PlayHost;

namespace ze {
class Node;
class Sprite;
}  // namespace ze

// The prop that waits for a tap on the board. Level mode arms the hammer, the exchange and the
// magic; challenge mode arms the combo tile of slots 1 to 4 (a row, a column, a cross, an area).
enum class PropMode { None, Hammer, Exchange, Magic, RowClearer, ColumnClearer, CrossClearer, AreaBomb };

// The prop bar of the play screen's bottom panel: five slots with their stock badges and locks,
// the overlay that explains an armed prop, the buy dialog of an empty slot, and what an armed
// prop does to the fruit the player taps.
class PropBar {
public:
    static constexpr int kSlotCount = 5;
    static constexpr int kPropButtonTag = 10;
    static constexpr int kBadgeTag = 100;
    static constexpr int kBuyTag = 124;
    static constexpr float kPressScale = 1.14f;  // an armed or pressed button

    explicit PropBar(PlayHost& host) : m_host(host) {}

    // The bottom panel holding "panel0".."panel4", the layer of the overlay and the buy dialog,
    // the layer of the exchange marks and the layer of the hammer and the add-time streak.
    void attach(ze::Node* panelBottom, ze::Node* propsLayer, ze::Node* markLayer, ze::Node* effectLayer);
    void initProps();
    // Redraws every slot's stock badge.
    void updateProps();

    void propsCallBack(int slot);
    void propsChallenge(int slot);
    void propsHammer();
    void propsExchange();
    void propsMagic();
    void propsReset();
    void propsAddtime();
    // The overlay that explains the prop of slot, over the screen's top and the other slots.
    void propsColorBg(int slot);
    void propsRemoveColorBg();
    // Pauses the play for the shop of prop kind (the key + 1); without a shop it goes on.
    void addBuy(int kind);

    // The armed prop, if any, works on the tapped fruit at (a point of the play's space).
    void useOnTile(const ze::Vec2& at);
    // The exchange marks: the tile chosen first, the one it would swap with, and both hidden.
    bool isMarkingExchange() const;
    void markExchangeFrom(const BoxTile* tile);
    void markExchangeTo(const BoxTile* tile);
    void hideExchangeMarks();
    // The swap made with the armed exchange stays although it matches nothing.
    void exchangeUsed();

    PropMode mode() const { return m_mode; }
    bool isHammerSwinging() const { return m_hammerSwinging; }
    // The prop button of a slot (tag kPropButtonTag in "panel%d"), or null.
    ze::Node* propButton(int slot) const;
    ze::Node* overlay() const { return m_propsLayer; }

private:
    // One prop slot's stock key in the current mode.
    static int propKey(int slot);
    static bool isSlotLocked(int slot);
    void buildBadges(ze::Node* parent, const ze::Vec2& at, int slot, int z);
    void setPropButtonLook(int slot, bool armed);
    void pressPropButton(int slot);
    // Arms or disarms the level-mode prop of slot (1 hammer, 2 exchange, 3 magic).
    void armLevelProp(int slot);
    void disarm(int slot);
    void swingHammer(BoxTile* tile);
    void fireTappedTile(BoxTile* tile, int combo);

    PlayHost& m_host;
    ze::Node* m_panelBottom = nullptr;
    ze::Node* m_propsLayer = nullptr;
    ze::Node* m_markLayer = nullptr;
    ze::Node* m_effectLayer = nullptr;
    ze::Sprite* m_exchangeMarkFrom = nullptr;
    ze::Sprite* m_exchangeMarkTo = nullptr;
    PropMode m_mode = PropMode::None;
    bool m_hammerSwinging = false;
};
