#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"

namespace ze {
struct HttpResponse;
class Sprite;
namespace ui {
class TextField;
}
}  // namespace ze

// The dialog's argument; only 0 is used and it changes nothing.
enum KFIRSTLOGIN { KFIRSTLOGIN_0 = 0 };

// A new player's first dialog: a picture out of ten and a name drawn by the dice, which the
// name-check service must not know yet. An accepted name closes the dialog and hands on to the
// opener's first guide.
class UI_FirstloginLayer : public ze::Layer {
public:
    static constexpr int kHeads = 10;
    static constexpr int kHandTag = 1111;     // the holder of a pointing hand
    static constexpr int kPulseTag = 10;      // the text field's pulse
    static constexpr int kGuideCycleTag = 11; // the opening guide's run through the heads
    static constexpr float kSureRest = 0.78f;
    static constexpr const char* kRequestTag = "GET test1";

    static UI_FirstloginLayer* create(int kind);

    void onEnterTransitionDidFinish() override {}

    void initPanel();
    void initTextField();
    void initButtons();
    void newGuide0();
    void updateHead(int head);
    // sender: the dice when it was pressed (it spins), else null.
    void randNameCallFunc(ze::Node* sender);
    void textFieldCallFunc(ze::Ref* sender, int event);
    void saveName();
    void onMenuGetTestClicked(const std::string& name);
    void onHttpRequestCompleted(const std::string& name, const ze::HttpResponse& response);
    void showAndHideInfo();

    const std::string& getName() const { return m_name; }
    int getSelectedHead() const { return m_selectedHead; }
    bool isAccepted() const { return m_accepted != 0; }
    bool isChecking() const { return m_checking; }
    bool isGuideRunning() const;

protected:
    UI_FirstloginLayer() = default;
    bool initWithKind(int kind);

private:
    void onHeadTapped(int head);
    void endGuide();
    void onSure();
    void pointAtDice();
    void accept(const std::string& name);
    ze::Node* slot(int head) const;

    ze::Node* m_panelMain = nullptr;
    int m_selectedHead = 0;
    ze::RefPtr<ze::Sprite> m_check;
    ze::RefPtr<ze::Sprite> m_frame;
    std::string m_name;
    ze::Node* m_cursor = nullptr;
    ze::Node* m_info = nullptr;
    int m_accepted = 0;
    ze::ui::TextField* m_textField = nullptr;
    // One check at a time: a second one would claim a second name for the same player.
    bool m_checking = false;
    bool m_closing = false;
};
