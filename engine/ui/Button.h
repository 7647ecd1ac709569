#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A push button: a normal, a pressed and a disabled picture (a missing pressed or disabled
// picture falls back to the normal one), an optional title, touch on by default. The pressed
// picture shows while the touch is over the button. Scale is left alone: the game presses its
// buttons by scaling them in its touch callback.
class Button : public Widget {
public:
    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "", const std::string& disabled = "",
                          TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // Each false (with a log line) when its picture cannot be found; the content size follows
    // the normal picture unless setIgnoreContentAdaptWithSize(false) fixed it.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::LOCAL);
    bool loadTextureNormal(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTexturePressed(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::LOCAL);
    // When false, the content size stays as set and pictures are stretched onto it.
    void setIgnoreContentAdaptWithSize(bool ignore) { m_adaptToPicture = ignore; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    void setTitleColor(const Color3B& color);
    void setTitleFontName(const std::string& font);
    Label* getTitleRenderer() const { return m_title.get(); }

    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "Button"; }
    std::optional<std::string> getDisplayText() const override;

    // Which picture would be drawn now (for inspection).
    Sprite* getCurrentPicture() const;

public:
    Button();  // prefer create()

private:
    bool loadPart(RefPtr<Sprite>& slot, const std::string& name, TextureResType type);
    void ensureTitle();

    RefPtr<Sprite> m_normal, m_pressed, m_disabled;
    RefPtr<Label> m_title;
    bool m_adaptToPicture = true;
};

}  // namespace ze::ui
