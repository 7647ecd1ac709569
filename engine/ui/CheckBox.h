#pragma once

#include <functional>
#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A two-state box: a background (with a pressed and a disabled look) and a cross shown while
// selected. A tap that ends on the box flips the state and reports SELECTED or UNSELECTED;
// setSelected() from code reports nothing.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static CheckBox* create();
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    bool init() override;

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);

    void setSelected(bool selected) { m_selected = selected; }
    bool isSelected() const { return m_selected; }
    void addEventListener(const EventCallback& callback) { m_eventCallback = callback; }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "CheckBox"; }

    CheckBox() = default;  // prefer create()

protected:
    void onClicked() override;

private:
    RefPtr<Sprite> m_background, m_backgroundSelected, m_cross, m_backgroundDisabled, m_crossDisabled;
    bool m_selected = false;
    EventCallback m_eventCallback;
};

}  // namespace ze::ui
