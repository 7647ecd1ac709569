#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The product, 1..9 the props 0..8, 10 hearts.
enum KBUY { KBUY_heart = 10 };

// Sells one kind of prop, or hearts, for gold in a chosen quantity. Short of gold it sends the
// player to the mall; a purchase is saved at once, then the opener (picked by the dialog's tag)
// is refreshed and the dialog closes.
class UI_BuyLayer : public ze::Layer {
public:
    static constexpr int kChallengeTag = 122;
    static constexpr int kGatesTag = 123;
    static constexpr int kPlayTag = 124;
    static constexpr int kMallTag = 125;
    static constexpr int kMallOverTag = 123;  // the mall this dialog opens over itself
    static constexpr int kKinds = 10;
    // The count stops here, so the total price and the credited amounts stay far from overflow.
    static constexpr int kMaxCount = 99;

    static UI_BuyLayer* create(int kind);

    // The unit price in gold of kind (0 for an unknown kind) and the picture it shows.
    static int unitPrice(int kind);
    static std::string pictureOf(int kind, int mode);

    void initLabel();
    void updateLabel();
    void initButtons();
    void addMall();

    int count() const { return m_count; }
    int kind() const { return m_kind; }
    void setCount(int count);
    // What "buy" does: false (and the mall offered) when the gold does not cover the total.
    bool buy();

protected:
    UI_BuyLayer() = default;
    bool initWithKind(int kind);

private:
    void refreshOpener();
    void close();

    ze::Node* m_panel = nullptr;
    ze::Node* m_bg = nullptr;
    int m_kind = 1;
    int m_count = 1;
};
