// Text input: a tapped text field takes the focus and the typed text, Backspace and Return
// through the engine's text-input dispatcher; touches elsewhere and leaving the tree let the
// input go; scripted runs type too; SDL's text and editing keys reach the dispatcher, and a
// whole run on the none or offscreen back-end switches the platform's text input with the focus.
#include <SDL2/SDL.h>

#include "InputScript.h"
#include "ScratchResources.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/platform/SdlEventTranslator.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"

using namespace ze;
using namespace ze::ui;
using Ime = TextField::EventType;

namespace {

TextInputDispatcher* input()
{
    return TextInputDispatcher::getInstance();
}

TextField* makeField(Node* parent, float y)
{
    TextField* field = TextField::create("Name", "", 20);
    field->setContentSize(Size(200, 40));
    field->setPosition(270, y);  // covers x 170..370, y - 20..y + 20
    parent->addChild(field);
    return field;
}

class TextInputTest : public ScratchResources {
protected:
    void SetUp() override
    {
        ScratchResources::SetUp();
        m_scene = runScene();
        m_name = makeField(m_scene, 800);
        m_name->addEventListener([this](Ref*, Ime e) { m_events.push_back(e); });
        m_other = makeField(m_scene, 600);
    }

    Scene* m_scene = nullptr;
    TextField* m_name = nullptr;
    TextField* m_other = nullptr;
    std::vector<Ime> m_events;
};

TEST_F(TextInputTest, FocusedFieldTakesTypedTextBackspaceAndReturn)
{
    // Nothing has the focus: typing goes nowhere.
    input()->dispatchText("x");
    EXPECT_FALSE(input()->isTextInputActive());
    EXPECT_EQ(m_name->getString(), "");

    tap(270, 800);
    ASSERT_TRUE(m_name->isAttached());
    EXPECT_TRUE(input()->isTextInputActive());
    input()->dispatchText("Zo");
    input()->dispatchText("\xC3\xAB");          // ë: two bytes
    input()->dispatchText("\xF0\x9F\x8D\x93");  // a strawberry: four bytes
    EXPECT_EQ(m_name->getString(), "Zo\xC3\xAB\xF0\x9F\x8D\x93");
    input()->dispatchEditKey(TextEditKey::Backspace);  // the whole strawberry goes
    EXPECT_EQ(m_name->getString(), "Zo\xC3\xAB");
    input()->dispatchEditKey(TextEditKey::Backspace);
    EXPECT_EQ(m_name->getString(), "Zo");
    input()->dispatchText("a\nb\t\x7f");  // a one-line field keeps no control characters
    EXPECT_EQ(m_name->getString(), "Zoab");
    EXPECT_EQ(m_name->getVirtualRenderer()->getString(), "Zoab");

    // The length limit counts characters: two-byte ones fill it as fast as plain ones. Setting
    // it keeps the text that fits.
    m_name->setMaxLength(6);
    EXPECT_EQ(m_name->getString(), "Zoab");
    input()->dispatchText("\xC3\xA9\xC3\xA9\xC3\xA9");
    EXPECT_EQ(m_name->getString(), "Zoab\xC3\xA9\xC3\xA9");
    input()->dispatchText("q");
    EXPECT_EQ(m_name->getString(), "Zoab\xC3\xA9\xC3\xA9");

    input()->dispatchEditKey(TextEditKey::Return);
    EXPECT_FALSE(m_name->isAttached());
    EXPECT_FALSE(input()->isTextInputActive());
    input()->dispatchText("late");
    input()->dispatchEditKey(TextEditKey::Backspace);
    EXPECT_EQ(m_name->getString(), "Zoab\xC3\xA9\xC3\xA9");

    const std::vector<Ime> expected = {Ime::ATTACH_WITH_IME,  Ime::INSERT_TEXT,     Ime::INSERT_TEXT,
                                       Ime::INSERT_TEXT,      Ime::DELETE_BACKWARD, Ime::DELETE_BACKWARD,
                                       Ime::INSERT_TEXT,      Ime::INSERT_TEXT,     Ime::DETACH_WITH_IME};
    EXPECT_EQ(m_events, expected);
}

TEST_F(TextInputTest, FocusMovesWithTouchesAndGoesWithTheField)
{
    writePng("btn.png", 100, 50, 0, 200, 0);
    Button* ok = Button::create("btn.png");
    ok->setPosition(270, 300);
    int clicks = 0;
    ok->addClickEventListener([&](Ref*) { ++clicks; });
    m_scene->addChild(ok);

    // Tapping another field moves the focus there: one receiver at a time.
    tap(270, 800);
    tap(270, 600);
    EXPECT_FALSE(m_name->isAttached());
    EXPECT_TRUE(m_other->isAttached());
    input()->dispatchText("b");
    EXPECT_EQ(m_name->getString(), "");
    EXPECT_EQ(m_other->getString(), "b");

    // A touch that begins elsewhere lets go of the input, and still reaches what it landed on.
    tap(270, 300);
    EXPECT_FALSE(m_other->isAttached());
    EXPECT_FALSE(input()->isTextInputActive());
    EXPECT_EQ(clicks, 1);
    tap(30, 30);  // on nothing: no harm done
    EXPECT_FALSE(input()->isTextInputActive());

    // A disabled field, or one taken out of the tree, lets go too.
    tap(270, 800);
    m_name->setEnabled(false);
    EXPECT_FALSE(input()->isTextInputActive());
    m_name->setEnabled(true);
    tap(270, 800);
    ASSERT_TRUE(m_name->isAttached());
    m_name->removeFromParent();
    EXPECT_FALSE(input()->isTextInputActive());
    EXPECT_EQ(m_events.back(), Ime::DETACH_WITH_IME);

    // A field destroyed while it has the focus leaves nothing behind for the next key.
    tap(270, 600);
    ASSERT_TRUE(m_other->isAttached());
    m_other->retain();
    m_other->removeFromParent();
    m_other->attachWithIME();  // focused again, outside any tree
    m_other->release();
    frame();
    EXPECT_FALSE(input()->isTextInputActive());
    input()->dispatchText("after");
    input()->dispatchEditKey(TextEditKey::Backspace);
}

TEST_F(TextInputTest, ScriptsTypeIntoTheFocusedField)
{
    InputScript script;
    std::string error;
    ASSERT_TRUE(InputScript::parse("at 0 tap 270 800\n"
                                   "at 0.1 type Zo\xC3\xAB  Ann\r\n"
                                   "at 0.2 key backspace\n"
                                   "at 0.3 key return\n"
                                   "at 0.4 type late\n",
                                   script, error))
        << error;
    ScriptPlayer player(std::move(script));
    player.deliverUntil(0.25);
    EXPECT_TRUE(m_name->isAttached());
    EXPECT_EQ(m_name->getString(), "Zo\xC3\xAB  An");  // spaces inside the text are kept
    player.deliverUntil(1);
    EXPECT_FALSE(m_name->isAttached());
    EXPECT_EQ(m_name->getString(), "Zo\xC3\xAB  An");

    for (const char* bad : {"at 1 type", "at 1 type   ", "at 1 key delete"}) {
        EXPECT_FALSE(InputScript::parse(bad, script, error)) << bad;
        EXPECT_NE(error.find("line 1"), std::string::npos) << error;
    }
}

SDL_Event sdlEvent(Uint32 type, SDL_Keycode sym = SDLK_UNKNOWN, Uint8 repeat = 0)
{
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlTextInput, TextAndEditingKeysReachTheSink)
{
    std::vector<std::string> heard;
    PlatformEvents sink;
    sink.text = [&](const std::string& utf8) { heard.push_back("text " + utf8); };
    sink.textEdit = [&](TextEditKey key) { heard.push_back(key == TextEditKey::Backspace ? "backspace" : "return"); };
    sink.key = [&](KeyCode key, bool down) {
        heard.push_back(std::string(key == KeyCode::Enter ? "enter" : "key") + (down ? " down" : " up"));
    };
    SDL_Event typed = sdlEvent(SDL_TEXTINPUT);
    SDL_strlcpy(typed.text.text, "\xC3\xABx", sizeof typed.text.text);
    const SDL_Event input[] = {
        typed,
        sdlEvent(SDL_KEYDOWN, SDLK_BACKSPACE),
        sdlEvent(SDL_KEYDOWN, SDLK_BACKSPACE, 1),  // held down: repeats
        sdlEvent(SDL_KEYUP, SDLK_BACKSPACE),
        sdlEvent(SDL_KEYDOWN, SDLK_RETURN),
        sdlEvent(SDL_KEYDOWN, SDLK_RETURN, 1),  // a held Return ends the entry once
        sdlEvent(SDL_KEYUP, SDLK_RETURN),
        sdlEvent(SDL_KEYDOWN, SDLK_KP_ENTER),
    };
    SdlEventTranslator translator;
    for (const SDL_Event& e : input)
        translator.translate(e, sink);
    const std::vector<std::string> expected = {"text \xC3\xABx", "backspace", "backspace", "return",
                                               "enter down", "enter up", "return", "enter down"};
    EXPECT_EQ(heard, expected);
}

// A run of the application's frame loop on a back-end: a focused field, text fed in after a
// few frames, then Return.
class FieldApp : public Application {
public:
    explicit FieldApp(Backend backend) : backend(backend) {}

    bool applicationDidFinishLaunching() override
    {
        GLView* view = GLView::create(backend, "text", Size(540, 960));
        if (!view)
            return false;
        Director::getInstance()->setOpenGLView(view);
        Scene* scene = Scene::create();
        field = makeField(scene, 800);
        Director::getInstance()->runWithScene(scene);
        field->attachWithIME();
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    Backend backend;
    TextField* field = nullptr;
};

class BackendRun : public ScratchResources, public ::testing::WithParamInterface<Backend> {};

TEST_P(BackendRun, PlatformTextInputFollowsTheFocus)
{
    if (GetParam() == Backend::Offscreen) {
        RefPtr<GLView> probe = GLView::create(Backend::Offscreen, "probe", Size(64, 64));
        if (!probe)
            GTEST_SKIP() << "no offscreen video here";
    }
    FieldApp app(GetParam());
    std::vector<bool> active, sdlActive;
    int frames = 0;
    Application::RunOptions options;
    options.fixedStep = true;
    options.runForSeconds = 4 / 60.0;
    options.afterFrame = [&](double) {
        GLView* view = Director::getInstance()->getOpenGLView();
        active.push_back(view->isTextInputActive());
        sdlActive.push_back(SDL_IsTextInputActive() == SDL_TRUE);
        if (frames == 1)
            input()->dispatchText("hi");
        if (frames == 2)
            input()->dispatchEditKey(TextEditKey::Return);
        ++frames;
    };
    ASSERT_EQ(app.run(options), 0);
    EXPECT_EQ(app.field->getString(), "hi");
    // On from the first frame (the field took the focus at launch), off the frame after Return.
    EXPECT_EQ(active, (std::vector<bool>{true, true, true, false}));
    if (GetParam() == Backend::Offscreen) {
        EXPECT_EQ(sdlActive, active);
    }
}

INSTANTIATE_TEST_SUITE_P(Backends, BackendRun, ::testing::Values(Backend::None, Backend::Offscreen),
                         [](const auto& info) { return info.param == Backend::None ? "None" : "Offscreen"; });

}  // namespace
