/*
 * Reads the command line of a game run into LaunchOptions, writes part of it back as arguments,
 * and holds the help text. parse goes through the arguments once, checking each value as it comes,
 * and only then judges combinations, so the order of the options does not matter to those checks.
 * Headless defaults are filled in last, when it is known what was given. playArguments uses the
 * spelling that parse reads, so the two have to change together.
 */
#include "LaunchOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "DesktopHostCalls.h"
#include "engine/base/Clock.h"

namespace {

// Also applies when --run-for 0 is given with --headless, because 0 stands for not set. At 1/60 s
// a step, 5 seconds are 300 frames.
constexpr double kDefaultHeadlessSeconds = 5.0;

// Accepts the text only if the whole of it is one finite number, so "5s" fails on the leftover
// "s". out may be overwritten even when the result is false.
bool parseNumber(const char* text, double& out)
{
    // Empty text must be caught here: strtod would read nothing, leave end at the terminator and
    // look like a success with value 0.
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtod sets errno on a range error such as 1e999 but never clears it, so an old error would
    // otherwise be taken for a new one.
    errno = 0;
    out = std::strtod(text, &end);
    // strtod also reads "inf" and "nan" as numbers; isfinite turns them down.
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// Both sides must be whole numbers from 16 to 8192; out is left alone on failure.
bool parseFrame(const char* text, ze::Size& out)
{
    int w = 0, h = 0;
    char tail;
    // The extra %c detects trailing text: "540x960" fills two fields, "540x960px" fills three, and
    // "540x" only one. Just the count of two is accepted.
    if (!text || std::sscanf(text, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 || h > 8192)
        return false;
    out = ze::Size(float(w), float(h));
    return true;
}

}  // namespace

// One string literal joined from its lines, so the caller has nothing to free. The number ranges
// and option names are written here by hand and must follow the checks in parse.
const char* LaunchOptions::usage()
{
    return "Usage: zestrel [OPTIONS]            play\n"
           "       zestrel board [CASE.json]     run one board operation and print what happened (JSON)\n"
           "       zestrel profile [--data-dir DIR] [--set KEY=VALUE ...]\n"
           "                                     print or change the saved profile (JSON)\n"
           "\n"
           "Options:\n"
           "  --headless              run with no display, a fixed step of 1/60 s, as fast as possible\n"
           "  --backend B             window, offscreen (headless default) or none (no rendering)\n"
           "  --frame WxH             device frame size in pixels (default 540x960)\n"
           "  --run-for SECONDS       stop after this much game time (headless default 5)\n"
           "  --data-dir DIR          folder of the saved profile (default $XDG_DATA_HOME/zestrel)\n"
           "  --seed N                seed the random generators\n"
           "  --now YYYY-MM-DDTHH:MM:SS  start the calendar clock there; it advances with game time\n"
           "  --script FILE           timed input: 'at T tap X Y', 'at T drag X1 Y1 X2 Y2 DUR',\n"
           "                          'at T key back|backspace|return', 'at T type TEXT'\n"
           "  --screenshot T=FILE     write a PNG of the frame drawn at game time T (repeatable)\n"
           "  --print-screenshots     print the path of each screenshot written\n"
           "  --draw-every-frame      headless: draw every frame, not only those a screenshot reads\n"
           "  --dump-tree FILE        write the running scene's node tree as JSON at the end\n"
           "  --log FILE              copy the log to FILE\n"
           "  --log-level LEVEL       info (default) or debug (also the engine's and the game's own chatter)\n"
           "  --verbose               the same as --log-level debug\n"
           "  --play level=N          start with a play of level N (1-200)\n"
           "  --play challenge=T      start with a play of challenge type T (0-7)\n"
           "  --open SCREEN           after the launch loads, open title, map or challenge (no transition)\n"
           "  --dialog K[=ARG]        put the dialog of kind K (0-14) with argument ARG over the first\n"
           "                          screen, as its opener would (repeatable)\n"
           "  --autoplay              a bot plays through the touch path (demos, soak tests, balancing)\n"
           "  --host-pay ANSWER       the desktop host's payment answer: approve (default), refuse,\n"
           "                          never, or delay=SECONDS (approve after that much game time);\n"
           "                          without it the settings-store key hostPay holds the answer\n"
           "  --host-gift-rates R     the gift-bag chances the desktop host sends at launch: off (none,\n"
           "                          so no gift bag is offered) or a file of lines 'WHERE C0 C1 C2'\n"
           "                          (where-code 0-14, percentages of bag types 0-2); default: a\n"
           "                          standard table\n"
           "  --names-url URL         the name-check service (default: the settings-store key namesUrl,\n"
           "                          else http://127.0.0.1:8787, a locally started zestrel-names)\n"
           "  --res-root DIR          folder holding res/ (default: the program's folder)\n"
           "  --record FILE           (headless) write what the run depends on to FILE as JSON: the seed,\n"
           "                          the clock, the options below that choose the play, the data\n"
           "                          folder's profile and level table, every touch, key and text with\n"
           "                          its frame, and the score and profile it ended with\n"
           "  --replay FILE           (headless) play a record again through the same input path into\n"
           "                          --data-dir (its profile is replaced by the recorded one); exit 1 if\n"
           "                          the play ends otherwise than recorded, 2 if FILE is no whole record\n"
           "  --help                  this text\n";
}

// Frame, backend and run time are always written; the rest only when set, since their empty value
// means a default. Level 12 in a default headless run gives --play level=12 --frame 540x960
// --backend offscreen --run-for 5, name and value as separate entries. There is no program name in
// front, while parse starts reading at index 1.
std::vector<std::string> LaunchOptions::playArguments() const
{
    std::vector<std::string> args;
    const auto option = [&args](const char* name, const std::string& value) {
        args.push_back(name);
        args.push_back(value);
    };
    // Seventeen significant digits bring a double back to exactly the same value when read again:
    // 5 stays "5", 0.1 becomes "0.10000000000000001". The longest such text fits the buffer.
    const auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%.17g", value);
        return std::string(text);
    };
    if (play != Play::None)
        option("--play", std::string(play == Play::Level ? "level=" : "challenge=") + std::to_string(playNumber));
    if (!open.empty())
        option("--open", open);
    // Keeps the order in which the dialogs were given. A dialog given without an argument comes
    // out as K=0, which parse reads as the same pair.
    for (const auto& [kind, arg] : dialogs)
        option("--dialog", std::to_string(kind) + "=" + std::to_string(arg));
    option("--frame", std::to_string(static_cast<int>(frame.width)) + "x" + std::to_string(static_cast<int>(frame.height)));
    option("--backend", backend == ze::Backend::None ? "none" : backend == ze::Backend::Offscreen ? "offscreen" : "window");
    option("--run-for", number(runFor));
    if (!hostPay.empty())
        option("--host-pay", hostPay);
    if (!namesUrl.empty())
        option("--names-url", namesUrl);
    if (!hostGiftRates.empty())
        option("--host-gift-rates", hostGiftRates);
    return args;
}

// Expects out with its default values: nothing is reset here, and screenshots and dialogs are
// appended. For a single-valued option given twice the later one wins. On false, out is partly
// filled and error says why. --help only sets a flag, so the other arguments are still checked.
bool LaunchOptions::parse(int argc, char** argv, LaunchOptions& out, std::string& error)
{
    // Needed because the default backend is Window: the value alone cannot tell an explicit
    // --backend window, an error with --headless, from no choice at all.
    bool& backendGiven = out.backendGiven;
    // What a replay takes from its record may not be given beside it.
    static const char* const kFromRecord[] = {"--play",  "--open",     "--dialog",   "--seed",     "--now",
                                              "--script", "--autoplay", "--host-pay", "--run-for", "--frame",
                                              "--names-url", "--host-gift-rates", "--record"};
    // The first option met that a replay would take from its record, kept for the error message.
    // It is judged after the loop because --replay may come before or after it.
    std::string fromRecord;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        for (const char* name : kFromRecord)
            if (arg == name && fromRecord.empty())
                fromRecord = arg;
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option. "--log --headless" therefore logs to a file named --headless. v
        // points into argv.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (arg == "--help" || arg == "-h") {
            out.help = true;
        } else if (arg == "--headless") {
            out.headless = true;
        } else if (arg == "--print-screenshots") {
            out.printScreenshots = true;
        } else if (arg == "--draw-every-frame") {
            out.drawEveryFrame = true;
        } else if (arg == "--backend") {
            if (!value(v))
                return false;
            std::string b = v;
            if (b == "window") out.backend = ze::Backend::Window;
            else if (b == "offscreen") out.backend = ze::Backend::Offscreen;
            else if (b == "none") out.backend = ze::Backend::None;
            else { error = "unknown backend: " + b; return false; }
            backendGiven = true;
        } else if (arg == "--frame") {
            if (!value(v))
                return false;
            if (!parseFrame(v, out.frame)) { error = std::string("bad frame size (WxH): ") + v; return false; }
        } else if (arg == "--run-for") {
            if (!value(v))
                return false;
            if (!parseNumber(v, out.runFor) || out.runFor < 0) { error = std::string("bad --run-for: ") + v; return false; }
        } else if (arg == "--data-dir") {
            if (!value(v))
                return false;
            out.dataDir = v;
        } else if (arg == "--seed") {
            if (!value(v))
                return false;
            double seed;
            // The seed goes through a double, so 1e3 is accepted as 1000, while 1.5 is refused for
            // its fraction.
            if (!parseNumber(v, seed) || seed != std::floor(seed)) { error = std::string("bad --seed: ") + v; return false; }
            out.hasSeed = true;
            out.seed = static_cast<long>(seed);
        } else if (arg == "--now") {
            if (!value(v))
                return false;
            if (!ze::Clock::parseLocal(v, out.now)) { error = std::string("bad --now (YYYY-MM-DDTHH:MM:SS): ") + v; return false; }
            out.hasNow = true;
        } else if (arg == "--script") {
            if (!value(v))
                return false;
            out.scriptFile = v;
        } else if (arg == "--screenshot") {
            if (!value(v))
                return false;
            // Splits at the first '=', so the file name may hold more of them: "2.5=a=b.png" is
            // time 2.5 and file "a=b.png". An empty time or an empty file name is an error.
            const char* eq = std::strchr(v, '=');
            double t;
            if (!eq || !parseNumber(std::string(v, eq).c_str(), t) || t < 0 || !eq[1]) {
                error = std::string("bad --screenshot (T=FILE.png): ") + v;
                return false;
            }
            out.screenshots.emplace_back(t, eq + 1);
        } else if (arg == "--dump-tree") {
            if (!value(v))
                return false;
            out.dumpTree = v;
        } else if (arg == "--log") {
            if (!value(v))
                return false;
            out.logFile = v;
        } else if (arg == "--log-level") {
            if (!value(v))
                return false;
            if (!ze::Log::parseLevel(v, out.logLevel)) { error = std::string("bad --log-level (info or debug): ") + v; return false; }
        } else if (arg == "--verbose") {
            // Writes the same field as --log-level, so whichever of the two comes last decides.
            out.logLevel = ze::LogLevel::Debug;
        } else if (arg == "--autoplay") {
            out.autoplay = true;
        } else if (arg == "--play") {
            if (!value(v))
                return false;
            int number = 0;
            char tail;
            // The %c again refuses trailing text, as in "level=12x". A number out of range falls
            // through to the error, because the challenge pattern cannot match text that starts
            // with "level".
            if (std::sscanf(v, "level=%d%c", &number, &tail) == 1 && number >= 1 && number <= 200) {
                out.play = Play::Level;
            } else if (std::sscanf(v, "challenge=%d%c", &number, &tail) == 1 && number >= 0 && number <= 7) {
                out.play = Play::Challenge;
            } else {
                error = std::string("bad --play (level=1..200 or challenge=0..7): ") + v;
                return false;
            }
            out.playNumber = number;
        } else if (arg == "--host-pay") {
            if (!value(v))
                return false;
            // Parsed only to refuse a bad answer at once. The text itself is kept, which lets
            // playArguments write it back as it was given.
            DesktopHostCalls::PayAnswer answer;
            if (!DesktopHostCalls::PayAnswer::parse(v, answer)) {
                error = std::string("bad --host-pay (approve, refuse, never or delay=SECONDS): ") + v;
                return false;
            }
            out.hostPay = v;
        } else if (arg == "--host-gift-rates") {
            if (!value(v))
                return false;
            // An empty string in hostGiftRates already means the standard rates, so an empty value
            // would silently pass for no option.
            if (!*v) {
                error = "bad --host-gift-rates (off or a rate file): an empty value";
                return false;
            }
            out.hostGiftRates = v;
        } else if (arg == "--names-url") {
            if (!value(v))
                return false;
            out.namesUrl = v;
        } else if (arg == "--open") {
            if (!value(v))
                return false;
            out.open = v;
            if (out.open != "title" && out.open != "map" && out.open != "challenge") {
                error = std::string("bad --open (title, map or challenge): ") + v;
                return false;
            }
        } else if (arg == "--dialog") {
            if (!value(v))
                return false;
            int kind = 0, dialogArg = 0;
            char tail;
            const int read = std::sscanf(v, "%d=%d%c", &kind, &dialogArg, &tail);
            // A lone kind has no '=' and gets argument 0, while "3=" also reads just one number
            // and is refused here. "3=5" gives the pair (3, 5); "3=5x" reads three fields and
            // fails.
            const bool plain = read == 1 && std::strchr(v, '=') == nullptr;
            if (!(plain || read == 2) || kind < 0 || kind > 14) {
                error = std::string("bad --dialog (K or K=ARG, K 0-14): ") + v;
                return false;
            }
            out.dialogs.emplace_back(kind, plain ? 0 : dialogArg);
        } else if (arg == "--record" || arg == "--replay") {
            if (!value(v))
                return false;
            (arg == "--record" ? out.recordFile : out.replayFile) = v;
        } else if (arg == "--res-root") {
            if (!value(v))
                return false;
            out.resRoot = v;
        } else {
            error = "unknown option: " + arg;
            return false;
        }
    }
    // From here on the checks concern options that are valid alone but not together.
    if (!out.open.empty() && out.play != Play::None) {
        error = "--open and --play both choose the first screen";
        return false;
    }
    // --record is in the list too, so past this point the two file names are never both set, and
    // the headless message below can name the right option.
    if (!out.replayFile.empty() && !fromRecord.empty()) {
        error = "--replay takes what the run plays from the record: " + fromRecord + " cannot be given with it";
        return false;
    }
    if (!out.replayFile.empty() && out.dataDir.empty()) {
        error = "--replay needs --data-dir: the recorded profile is put there";
        return false;
    }
    if ((!out.recordFile.empty() || !out.replayFile.empty()) && !out.headless) {
        error = std::string(out.recordFile.empty() ? "--replay" : "--record") +
                " needs --headless (a recorded run goes by fixed frames)";
        return false;
    }
    // Turns the defaults of a windowed run into those of a headless one. An unspecified backend
    // becomes offscreen, but one asked for by name is never replaced: window is an error instead.
    if (out.headless) {
        if (!backendGiven)
            out.backend = ze::Backend::Offscreen;
        else if (out.backend == ze::Backend::Window) {
            error = "--headless cannot use the window backend";
            return false;
        }
        if (out.runFor == 0)
            out.runFor = kDefaultHeadlessSeconds;
    }
    return true;
}
