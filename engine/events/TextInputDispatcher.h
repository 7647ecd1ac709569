#pragma once

#include <string>

namespace ze {

class TextInputReceiver;

// Editing keys that reach the focused entry, apart from the text itself.
enum class TextEditKey { Backspace, Return };

// The seam between the platform's text input (keyboard, IME, on-screen keyboard) and the one
// focused text entry. The platform collects text only while a receiver is attached and feeds
// it in here; with none attached, typed text is dropped.
class TextInputDispatcher {
public:
    static TextInputDispatcher* getInstance();

    // Makes receiver the focused one; the one attached before hears onTextInputDetached first.
    void attach(TextInputReceiver* receiver);
    // Only the attached receiver can be detached; it hears onTextInputDetached.
    void detach(TextInputReceiver* receiver);
    TextInputReceiver* getReceiver() const { return m_receiver; }
    // Whether the platform should be collecting text now.
    bool isTextInputActive() const { return m_receiver != nullptr; }

    // Platform input.
    void dispatchText(const std::string& utf8);
    void dispatchEditKey(TextEditKey key);

private:
    TextInputReceiver* m_receiver = nullptr;
};

}  // namespace ze
