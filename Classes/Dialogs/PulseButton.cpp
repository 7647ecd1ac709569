/*
 * Runs an endless scale action on a button and swaps it for a fixed scale while a finger is down.
 * Wiring starts the pulse, a press stops all actions of the widget, and a cancelled touch starts
 * the pulse again; after a release the button rests at 1.
 */
#include "Dialogs/PulseButton.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

void PulseButton::pulse(ze::Node* node, float factor)
{
    // The reverse divides by factor, so each round ends where it began: 1.1 takes 1 to 1.1 and
    // back in one second.
    auto* grow = ze::ScaleBy::create(0.5f, factor);
    node->runAction(ze::RepeatForever::create(ze::Sequence::create(grow, grow->reverse())));
}

bool PulseButton::wire(ze::Node* node, float factor, const ze::Vec2& press, const std::function<void()>& onRelease,
                       const char* what)
{
    auto* widget = dynamic_cast<ze::ui::Widget*>(node);
    if (!widget) {
        ze::log("Dialogs: the button \"%s\" is missing or not a widget", what);
        return false;
    }
    using Touch = ze::ui::Widget::TouchEventType;
    widget->addTouchEventListener([widget, factor, press, onRelease](ze::Ref*, Touch type) {
        switch (type) {
        case Touch::BEGAN:
            widget->stopAllActions();
            widget->setScale(press.x, press.y);
            break;
        case Touch::CANCELED:
            // ScaleBy multiplies the scale it finds, so the pulse must start from 1, not from the
            // pressed scale.
            widget->setScale(1);
            pulse(widget, factor);
            break;
        case Touch::ENDED:
            widget->setScale(1);
            onRelease();
            break;
        case Touch::MOVED:
            break;
        }
    });
    pulse(widget, factor);
    return true;
}
