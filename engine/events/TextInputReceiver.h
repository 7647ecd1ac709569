#pragma once

#include <string>

namespace ze {

// What the focused text entry hears from the text-input dispatcher.
class TextInputReceiver {
public:
    // Typed (or composed) text, UTF-8.
    virtual void onTextInserted(const std::string& utf8) = 0;
    virtual void onTextBackspace() = 0;
    virtual void onTextReturn() = 0;
    // The receiver lost the input: another one was attached, or it was detached.
    virtual void onTextInputDetached() = 0;

protected:
    ~TextInputReceiver() = default;
};

}  // namespace ze
