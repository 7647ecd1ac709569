/*
 * Turns the text of an input script into single timed steps and plays them into the engine. parse
 * expands each command line into touch, key or text steps and sorts them by time. deliverUntil
 * then walks that list once from the front, sending what is due to the event dispatcher or the
 * text input dispatcher. It relies on the sorted order: it stops at the first step that is still
 * ahead.
 */
#include "InputScript.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <sstream>

#include "engine/events/EventDispatcher.h"
#include "engine/events/TextInputDispatcher.h"
#include "engine/scene/Director.h"

namespace {

// A drag moves in steps of one frame so that listeners see a continuous motion.
constexpr double kDragStep = 1.0 / 60.0;

// One NaN or infinity among the values is enough for false. The range tests in parse need this
// beside them, since a NaN compares false with t < 0 and would pass.
bool allFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

}  // namespace

// Commands may stand in any order in the text. After a false return, out holds the steps of the
// lines before the bad one, still unsorted, so use it only on success.
bool InputScript::parse(const std::string& text, InputScript& out, std::string& error)
{
    out.steps.clear();
    std::istringstream lines(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line[first] == '#')
            continue;
        std::istringstream words(line);
        std::string at, verb;
        double t = 0;
        auto fail = [&](const char* why) {
            error = "line " + std::to_string(lineNumber) + ": " + why + ": " + line;
            return false;
        };
        if (!(words >> at >> t >> verb) || at != "at" || !allFinite({t}) || t < 0)
            return fail("expected 'at SECONDS tap|drag|key|type ...'");
        std::string rest;
        if (verb == "tap") {
            double x, y;
            // The last read has to fail: a word left over after the numbers makes the line
            // malformed.
            if (!(words >> x >> y) || !allFinite({x, y}) || (words >> rest))
                return fail("expected 'tap X Y'");
            out.steps.push_back({t, ScriptStep::Kind::TouchBegan, ze::Vec2(float(x), float(y)), {}});
            out.steps.push_back({t, ScriptStep::Kind::TouchEnded, ze::Vec2(float(x), float(y)), {}});
        } else if (verb == "drag") {
            double x1, y1, x2, y2, duration;
            if (!(words >> x1 >> y1 >> x2 >> y2 >> duration) || !allFinite({x1, y1, x2, y2, duration}) ||
                duration < 0 || (words >> rest))
                return fail("expected 'drag X1 Y1 X2 Y2 DURATION'");
            ze::Vec2 from{float(x1), float(y1)}, to{float(x2), float(y2)};
            out.steps.push_back({t, ScriptStep::Kind::TouchBegan, from, {}});
            // Rounds up and gives at least one move, so a drag of zero duration still moves. For
            // 0.04 s, 2.4 frames become 3 moves, at 1/3, 2/3 and the whole of the way.
            int moves = std::max(1, static_cast<int>(std::ceil(duration / kDragStep)));
            for (int i = 1; i <= moves; ++i) {
                float f = static_cast<float>(i) / moves;
                out.steps.push_back({t + duration * f, ScriptStep::Kind::TouchMoved, from + (to - from) * f, {}});
            }
            out.steps.push_back({t + duration, ScriptStep::Kind::TouchEnded, to, {}});
        } else if (verb == "key") {
            static const std::map<std::string, ScriptStep::Kind> keys = {
                {"back", ScriptStep::Kind::KeyBack},
                {"backspace", ScriptStep::Kind::KeyBackspace},
                {"return", ScriptStep::Kind::KeyReturn},
            };
            std::string key;
            if (!(words >> key) || !keys.count(key) || (words >> rest))
                return fail("expected 'key back|backspace|return'");
            out.steps.push_back({t, keys.at(key), {}, {}});
        } else if (verb == "type") {
            // Skips the blanks after the verb but keeps those inside the text; a carriage return
            // from a CRLF file is cut off below.
            std::getline(words >> std::ws, rest);
            if (!rest.empty() && rest.back() == '\r')
                rest.pop_back();
            if (rest.empty())
                return fail("expected 'type TEXT'");
            out.steps.push_back({t, ScriptStep::Kind::TypeText, {}, rest});
        } else {
            return fail("unknown input");
        }
    }
    // Stability matters: a tap's began and ended steps share one time, as do a drag's last move
    // and its end, and must keep that order.
    std::stable_sort(out.steps.begin(), out.steps.end(),
                     [](const ScriptStep& a, const ScriptStep& b) { return a.time < b.time; });
    return true;
}

void ScriptPlayer::deliverUntil(double gameTime)
{
    ze::EventDispatcher* dispatcher = ze::Director::getInstance()->getEventDispatcher();
    // Scripted input uses its own touch id so it never mixes with a real mouse.
    constexpr int kScriptTouch = 100;
    // The small tolerance lets a step at 0.5 go out when gameTime has come to 0.4999999999 through
    // rounding.
    while (m_next < m_script.steps.size() && m_script.steps[m_next].time <= gameTime + 1e-9) {
        const ScriptStep& step = m_script.steps[m_next++];
        switch (step.kind) {
        case ScriptStep::Kind::TouchBegan:
            dispatcher->handleTouch(ze::TouchPhase::Began, kScriptTouch, step.point);
            break;
        case ScriptStep::Kind::TouchMoved:
            dispatcher->handleTouch(ze::TouchPhase::Moved, kScriptTouch, step.point);
            break;
        case ScriptStep::Kind::TouchEnded:
            dispatcher->handleTouch(ze::TouchPhase::Ended, kScriptTouch, step.point);
            break;
        case ScriptStep::Kind::KeyBack:
            dispatcher->handleKey(ze::KeyCode::Back, true);
            dispatcher->handleKey(ze::KeyCode::Back, false);
            break;
        // Text is dropped while input is off, as the platform's is.
        case ScriptStep::Kind::KeyBackspace:
            if (dispatcher->isEnabled())
                ze::TextInputDispatcher::getInstance()->dispatchEditKey(ze::TextEditKey::Backspace);
            break;
        case ScriptStep::Kind::KeyReturn:
            if (dispatcher->isEnabled())
                ze::TextInputDispatcher::getInstance()->dispatchEditKey(ze::TextEditKey::Return);
            // The Enter key follows the editing key, and is passed on even when the text side was
            // skipped.
            dispatcher->handleKey(ze::KeyCode::Enter, true);
            dispatcher->handleKey(ze::KeyCode::Enter, false);
            break;
        case ScriptStep::Kind::TypeText:
            if (dispatcher->isEnabled())
                ze::TextInputDispatcher::getInstance()->dispatchText(step.text);
            break;
        }
    }
}
