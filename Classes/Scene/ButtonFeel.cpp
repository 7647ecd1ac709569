/*
 * Attaches one touch listener to a layout widget, which scales it by touch phase and runs the
 * caller's action when the touch ends on it. The listener copies its settings, so the caller's
 * arguments need not outlive the call.
 */
#include "Scene/ButtonFeel.h"

#include "Data/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

void ButtonFeel::wire(ze::Node* button, const ze::Vec2& pressedScale, float restScale, std::function<void()> onRelease)
{
    // A null button fails the cast too, so it takes the logging path and is printed as "(none)".
    auto* widget = dynamic_cast<ze::ui::Widget*>(button);
    if (!widget) {
        ze::log("ButtonFeel: \"%s\" is not a button; it does nothing", button ? button->getName().c_str() : "(none)");
        return;
    }
    widget->setTouchEnabled(true);
    widget->addTouchEventListener(
        [widget, pressedScale, restScale, onRelease = std::move(onRelease)](ze::Ref*, ze::ui::Widget::TouchEventType type) {
            switch (type) {
            case ze::ui::Widget::TouchEventType::BEGAN:
                widget->setScale(pressedScale.x, pressedScale.y);
                break;
            case ze::ui::Widget::TouchEventType::ENDED:
                widget->setScale(restScale);
                SoundManager::GetInstance()->playWave(kClickSound, false, 0);
                // The action comes last, so the button is back at rest and the click has started
                // whatever onRelease does. An empty function is allowed.
                if (onRelease)
                    onRelease();
                break;
            case ze::ui::Widget::TouchEventType::CANCELED:
                widget->setScale(restScale);
                break;
            case ze::ui::Widget::TouchEventType::MOVED:
                break;
            }
        });
}
