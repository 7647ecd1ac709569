/*
 * Turns the touch events of a layout widget into a press scale and a call on release. Both wire
 * functions go through wireWidget, which checks the node's type and passes the widget to the
 * handler. The listener keeps its own copy of onRelease, so whatever that captures must stay valid
 * while the widget can be touched.
 */
#include "Dialogs/DialogButtons.h"

#include "Data/SoundManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

const ze::Vec2 DialogButtons::kDialogPress(0.910828f, 0.897059f);

namespace {

using Touch = ze::ui::Widget::TouchEventType;

bool wireWidget(ze::Node* node, const char* what, const std::function<void(ze::ui::Widget*, Touch)>& handler)
{
    auto* widget = dynamic_cast<ze::ui::Widget*>(node);
    if (!widget) {
        ze::log("Dialogs: the button \"%s\" is missing or not a widget", what);
        return false;
    }
    widget->addTouchEventListener([widget, handler](ze::Ref*, Touch type) { handler(widget, type); });
    return true;
}

}  // namespace

bool DialogButtons::wire(ze::Node* node, const ze::Vec2& press, const std::function<void()>& onRelease,
                         const char* what, bool stopActions)
{
    return wireWidget(node, what, [press, onRelease, stopActions](ze::ui::Widget* widget, Touch type) {
        switch (type) {
        case Touch::BEGAN:
            // A running scale action would overwrite the pressed scale. The stopped actions are
            // not started again here, not even after a cancel.
            if (stopActions)
                widget->stopAllActions();
            widget->setScale(press.x, press.y);
            break;
        case Touch::CANCELED:
            widget->setScale(1);
            break;
        case Touch::ENDED:
            // Reset before onRelease, which may close the dialog.
            widget->setScale(1);
            onRelease();
            break;
        case Touch::MOVED:
            break;
        }
    });
}

bool DialogButtons::wireRelease(ze::Node* node, const std::function<void()>& onRelease, const char* what)
{
    return wireWidget(node, what, [onRelease](ze::ui::Widget*, Touch type) {
        if (type == Touch::ENDED)
            onRelease();
    });
}

void DialogButtons::click() { SoundManager::GetInstance()->playWave("snd_button_clicked.ogg", false, 0); }
