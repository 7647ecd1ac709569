#pragma once

#include <string>
#include <vector>

#include "engine/math/Vec2.h"

// A timed list of player inputs for headless runs, in design coordinates and game seconds:
//   at T tap X Y
//   at T drag X1 Y1 X2 Y2 DURATION
//   at T key back|backspace|return
//   at T type TEXT          (the rest of the line, UTF-8, to the focused text field)
// Blank lines and lines starting with '#' are ignored.
struct ScriptStep {
    enum class Kind { TouchBegan, TouchMoved, TouchEnded, KeyBack, KeyBackspace, KeyReturn, TypeText };
    double time = 0;
    Kind kind = Kind::TouchBegan;
    ze::Vec2 point;
    std::string text;
};

struct InputScript {
    std::vector<ScriptStep> steps;  // expanded into touch phases, sorted by time (stable)

    // False with a message naming the line when the text is malformed.
    static bool parse(const std::string& text, InputScript& out, std::string& error);
};

// Feeds the steps that fall due to the running scene's input, one frame at a time.
class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script) : m_script(std::move(script)) {}
    // Delivers every step with time <= gameTime not yet delivered.
    void deliverUntil(double gameTime);
    bool finished() const { return m_next >= m_script.steps.size(); }

private:
    InputScript m_script;
    size_t m_next = 0;
};
