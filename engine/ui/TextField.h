#pragma once

#include <functional>
#include <string>

#include "engine/events/TextInputReceiver.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"

namespace ze::ui {

// A one-line text entry: shows its text, or the placeholder (in the placeholder colour) while
// empty. A tap attaches it to text input: it becomes the one focused entry and the platform
// starts collecting text, which arrives through insertText(); Backspace deletes the last
// character, Return detaches, and so does a touch that begins anywhere outside the field (that
// touch still goes on to whatever it lands on). Control characters are dropped. The length limit
// counts characters, not bytes. With touch disabled a tap does nothing.
class TextField : public Widget, private TextInputReceiver {
public:
    enum class EventType { ATTACH_WITH_IME, DETACH_WITH_IME, INSERT_TEXT, DELETE_BACKWARD };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;
    ~TextField() override;

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceHolderColor(const Color4B& color);
    void setTextColor(const Color4B& color);
    void setFontSize(float size);
    void setFontName(const std::string& font);
    // 0: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }
    void setMaxLengthEnabled(bool enabled) { m_maxLengthEnabled = enabled; }
    bool isMaxLengthEnabled() const { return m_maxLengthEnabled; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return m_attached; }
    // Adds what fits under the length limit; false when nothing did.
    bool insertText(const std::string& text);
    void deleteBackward();
    void addEventListener(const EventCallback& callback) { m_eventCallback = callback; }
    // The label showing the text, or the placeholder while there is none.
    Label* getVirtualRenderer() const { return m_label.get(); }

    // Disabling detaches.
    void setEnabled(bool enabled) override;
    void onExit() override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;
    const char* getTypeName() const override { return "TextField"; }
    std::optional<std::string> getDisplayText() const override { return m_text; }

    TextField() = default;  // prefer create()

protected:
    void onClicked() override;

private:
    void onTextInserted(const std::string& utf8) override;
    void onTextBackspace() override;
    void onTextReturn() override;
    void onTextInputDetached() override;
    bool detachOnTouchOutside(Touch* touch);
    void refresh();
    void report(EventType type);
    bool insertTextLimited(const std::string& text);

    RefPtr<Label> m_label;
    std::string m_text, m_placeholder;
    Color4B m_textColor{255, 255, 255, 255};
    Color4B m_placeholderColor{160, 160, 160, 255};
    int m_maxLength = 0;
    bool m_maxLengthEnabled = false;
    bool m_attached = false;
    // Heard before every other touch listener while attached.
    RefPtr<EventListenerTouchOneByOne> m_outsideListener;
    EventCallback m_eventCallback;
};

}  // namespace ze::ui
