#pragma once

#include <string>

#include "engine/scene/Layer.h"

// The dialog's argument; it changes nothing.
enum KBACKPACK { KBACKPACK_0 = 0 };

// What the player owns: one slot per prop with a count of at least one, in prop order, row by
// row. Read-only; one button closes it.
class UI_BackpackLayer : public ze::Layer {
public:
    // The picture a prop shows in the bag, and its scale.
    static std::string propPicture(int prop);
    static float propScale(int prop);

    static UI_BackpackLayer* create(int kind);
    void onEnter() override;

    void initPanel();
    void initButtons();

protected:
    UI_BackpackLayer() = default;
    bool initWithKind(int kind);

private:
    ze::Node* m_layout = nullptr;
    ze::Node* m_panel = nullptr;
    ze::Node* m_bg = nullptr;
    bool m_closing = false;
};
