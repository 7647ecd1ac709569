#pragma once

#include <string>

#include "engine/scene/Sprite.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A picture as a widget. Its content size follows the picture unless
// setIgnoreContentAdaptWithSize(false) fixed a size, in which case the picture is stretched.
class ImageView : public Widget {
public:
    static ImageView* create();
    static ImageView* create(const std::string& name, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    // False (with a log line) when the picture cannot be found; the old picture stays.
    bool loadTexture(const std::string& name, TextureResType type = TextureResType::LOCAL);
    void setIgnoreContentAdaptWithSize(bool ignore);
    Sprite* getVirtualRenderer() const { return m_picture.get(); }

    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "ImageView"; }

public:
    ImageView() = default;  // prefer create()

private:
    RefPtr<Sprite> m_picture;
    bool m_adaptToPicture = true;
};

}  // namespace ze::ui
