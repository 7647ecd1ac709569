/*
 * Routes platform text and editing keys to the one attached receiver. Each input is reported to
 * InputTap first, even when no receiver is attached or the text is empty, and is delivered after
 * that. The receiver is held as a plain pointer, so it must be detached before it is destroyed.
 */
#include "engine/events/TextInputDispatcher.h"

#include "engine/events/InputTap.h"
#include "engine/events/TextInputReceiver.h"

namespace ze {

TextInputDispatcher* TextInputDispatcher::getInstance()
{
    static TextInputDispatcher instance;
    return &instance;
}

void TextInputDispatcher::attach(TextInputReceiver* receiver)
{
    if (receiver == m_receiver)
        return;
    // With nothing attached this passes null, which detach() ignores.
    detach(m_receiver);
    m_receiver = receiver;
}

void TextInputDispatcher::detach(TextInputReceiver* receiver)
{
    if (!receiver || receiver != m_receiver)
        return;
    // Cleared first: the receiver's handler may attach another one.
    m_receiver = nullptr;
    receiver->onTextInputDetached();
}

void TextInputDispatcher::dispatchText(const std::string& utf8)
{
    InputEvent input;
    input.kind = InputEvent::Kind::Text;
    input.text = utf8;
    InputTap::report(input);
    // m_receiver is read after report(), so a change the observer makes to it takes effect here.
    if (m_receiver && !utf8.empty())
        m_receiver->onTextInserted(utf8);
}

void TextInputDispatcher::dispatchEditKey(TextEditKey key)
{
    InputEvent input;
    input.kind = InputEvent::Kind::EditKey;
    input.editKey = key;
    InputTap::report(input);
    if (!m_receiver)
        return;
    switch (key) {
    case TextEditKey::Backspace: m_receiver->onTextBackspace(); break;
    case TextEditKey::Return: m_receiver->onTextReturn(); break;
    }
}

}  // namespace ze
