/*
 * Runs one board action described by a JSON case and prints the outcome as one line of JSON. The
 * text goes from readInput through parseCase into a BoardCase, which is loaded into an 8 × 9
 * Board; runAction then acts on it and report writes the final board and the recorded events. The
 * random source is replaced by the case's own fractions, so the same case can be replayed. Helpers
 * signal bad input by filling an error string, which runBoardCommand turns into exit code 2; an
 * action that merely answers false still exits with 0.
 */
#include "BoardCommand.h"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "Board/Board.h"
#include "Tools/BoardEventRecorder.h"
#include "Tools/BoardText.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

// Kept apart so that a caller can tell a malformed case from one that supplied too few fractions.
// Neither exit prints a result on standard output.
constexpr int kExitBadInput = 2;
constexpr int kExitRandomExhausted = 3;

enum class Action { Scan, Hint, Refill, Fire, FireAll };

// A parsed case. The fire position stays at -1 unless the action is Fire, and random stays empty
// when the case gives none.
struct BoardCase {
    std::vector<BoardCell> cells;
    std::vector<double> random;
    Action action = Action::Scan;
    int fireCol = -1;
    int fireRow = -1;
};

constexpr const char* kUsage =
    "usage: zestrel board [CASE.json]   (the case is read from standard input without a file)\n"
    "  case: {\"mode\": \"level\"|\"challenge\", \"rows\": [9 rows, top first, 8 tokens each: kind 0..7\n"
    "         with an optional combo letter r, c, x or a], \"random\": [fractions in [0, 1)],\n"
    "         \"action\": \"scan\"|\"hint\"|\"refill\"|\"fire_all\"|{\"fire\": [col, row]}}\n"
    "  prints {result, rows, marked, hint, events, randoms_used}; exit 2 on a bad case,\n"
    "  3 when the random fractions run out\n";

// Writes to standard error, leaving standard output for the result alone, and returns the exit
// code so that callers can return the call directly.
int fail(const std::string& message)
{
    std::fprintf(stderr, "zestrel board: %s\n", message.c_str());
    return kExitBadInput;
}

// argv[1] is the case file here. An empty file or empty input is not an error yet: it yields empty
// text, which parseCase refuses as malformed JSON.
bool readInput(int argc, char** argv, std::string& text, std::string& error)
{
    if (argc > 2) {
        error = "too many arguments; usage: zestrel board [CASE.json]";
        return false;
    }
    if (argc < 2) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        error = std::string("cannot read ") + argv[1];
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Takes a plain name or an object with "fire" as its single member: {"fire": [3, 4]} sets column
// 3, row 4. Whether that cell is on the board is left to runAction, which has the board.
bool parseAction(const rapidjson::Value& value, BoardCase& c, std::string& error)
{
    if (value.IsString()) {
        const std::string name = value.GetString();
        if (name == "scan")
            c.action = Action::Scan;
        else if (name == "hint")
            c.action = Action::Hint;
        else if (name == "refill")
            c.action = Action::Refill;
        else if (name == "fire_all")
            c.action = Action::FireAll;
        else {
            error = "unknown action \"" + name + "\"";
            return false;
        }
        return true;
    }
    if (value.IsObject() && value.MemberCount() == 1 && value.HasMember("fire")) {
        const rapidjson::Value& at = value["fire"];
        // The size is tested before the elements are indexed. IsInt also refuses fractions and
        // numbers too large for an int.
        if (!at.IsArray() || at.Size() != 2 || !at[0].IsInt() || !at[1].IsInt()) {
            error = "\"fire\" takes [col, row]";
            return false;
        }
        c.action = Action::Fire;
        c.fireCol = at[0].GetInt();
        c.fireRow = at[1].GetInt();
        return true;
    }
    error = "unknown action";
    return false;
}

// Describes the byte for an error message, with its offset counted from 0. The offset must lie
// within the text.
std::string controlByteAt(const std::string& text, size_t offset)
{
    const unsigned char byte = static_cast<unsigned char>(text[offset]);
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", byte);
    return std::string(byte == 0 ? "a NUL byte" : std::string("a raw control character ") + hex) + " at offset " +
           std::to_string(offset);
}

// JSON allows no byte below 0x20 outside strings except tab, line feed and carriage return, and none at
// all inside strings; the parser would name some other fault (a missing quote, a bad encoding).
bool findControlByte(const std::string& text, std::string& error)
{
    for (size_t i = 0; i < text.size(); ++i) {
        // Where char is signed, bytes of 0x80 and above would be negative and count as control
        // bytes; the cast keeps UTF-8 text acceptable.
        const unsigned char byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') {
            error = "the case holds " + controlByteAt(text, i) + " (inside a string write it as \\u00XX)";
            return true;
        }
    }
    return false;
}

bool parseCase(const std::string& text, BoardCase& c, std::string& error)
{
    if (findControlByte(text, error))
        return false;
    rapidjson::Document doc;
    // Iterative parsing: a deeply nested request is refused like any other bad case, without running the stack out.
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (doc.HasParseError()) {
        const size_t at = doc.GetErrorOffset();
        const rapidjson::ParseErrorCode code = doc.GetParseError();
        // Tab, line feed and carriage return pass findControlByte because they are legal between
        // tokens. Inside a string the parser stops at them with one of these codes, so the byte at
        // the offset tells the real cause: a raw line break is reported as 0x0a. A string cut off
        // by the end of the text has its offset at text.size(), hence the bounds test below.
        const bool inString = code == rapidjson::kParseErrorStringInvalidEncoding || code == rapidjson::kParseErrorStringEscapeInvalid ||
                              code == rapidjson::kParseErrorStringMissQuotationMark;
        if (inString && at < text.size() && static_cast<unsigned char>(text[at]) < 0x20) {
            error = "a string holds " + controlByteAt(text, at) + " (write it as \\u00XX)";
            return false;
        }
        error = std::string("malformed JSON at offset ") + std::to_string(doc.GetErrorOffset()) + ": " +
                rapidjson::GetParseError_En(doc.GetParseError());
        return false;
    }
    if (!doc.IsObject()) {
        error = "the case must be a JSON object";
        return false;
    }
    // The board's rules are the same in both modes (only the scene's goals and meters differ),
    // so the mode is only checked.
    if (doc.HasMember("mode")) {
        const rapidjson::Value& mode = doc["mode"];
        // A mode that is not a string fails the same test and gets the same message.
        const std::string name = mode.IsString() ? mode.GetString() : "";
        if (name != "level" && name != "challenge") {
            error = "\"mode\" must be \"level\" or \"challenge\"";
            return false;
        }
    }
    if (!doc.HasMember("rows") || !doc["rows"].IsArray()) {
        error = "\"rows\" must be an array of strings";
        return false;
    }
    std::vector<std::string> rows;
    for (const rapidjson::Value& row : doc["rows"].GetArray()) {
        if (!row.IsString()) {
            error = "\"rows\" must be an array of strings";
            return false;
        }
        // Passing the length keeps a row with an escaped NUL whole, so that BoardText::parse sees
        // all of it.
        rows.emplace_back(row.GetString(), row.GetStringLength());
    }
    // The 8 columns and 9 rows must agree with the Board built in runBoardCommand, which receives
    // these cells.
    if (!BoardText::parse(rows, 8, 9, c.cells, error))
        return false;
    if (doc.HasMember("random")) {
        const rapidjson::Value& random = doc["random"];
        if (!random.IsArray()) {
            error = "\"random\" must be an array of numbers";
            return false;
        }
        for (const rapidjson::Value& u : random.GetArray()) {
            // The range is half open: 0 is accepted and 1 is refused. Whole numbers are allowed,
            // since GetDouble converts them.
            if (!u.IsNumber() || u.GetDouble() < 0 || u.GetDouble() >= 1) {
                error = "\"random\" holds a value outside [0, 1)";
                return false;
            }
            c.random.push_back(u.GetDouble());
        }
    }
    if (!doc.HasMember("action")) {
        error = "missing \"action\"";
        return false;
    }
    return parseAction(doc["action"], c, error);
}

// Picks the event types that reach the output; others are recorded but dropped. A type added here
// also needs its fields settled in writeEvent, which would otherwise write it with a cell and a
// kind.
bool isReported(std::string_view type)
{
    return type == "score" || type == "combo_effect" || type == "burst" || type == "combo_tile" || type == "removal";
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeCell(Writer& w, int col, int row)
{
    w.StartArray();
    w.Int(col);
    w.Int(row);
    w.EndArray();
}

// The fields depend on the type: a removal has only a count, a score has cell, points and kind, a
// combo_effect has cell, combo and kind, a burst has cell and kind, and a combo_tile has cell and
// combo.
void writeEvent(Writer& w, const BoardEvent& e)
{
    w.StartObject();
    w.Key("type");
    w.String(e.type.data(), static_cast<rapidjson::SizeType>(e.type.size()));
    if (e.type == "removal") {
        w.Key("count");
        w.Int(e.count);
    } else {
        w.Key("cell");
        writeCell(w, e.col, e.row);
        if (e.type == "score") {
            w.Key("points");
            w.Int(e.points);
        }
        if (e.type == "combo_effect" || e.type == "combo_tile") {
            w.Key("combo");
            w.Int(e.combo);
        }
        if (e.type != "combo_tile") {
            w.Key("kind");
            w.Int(e.kind);
        }
    }
    w.EndObject();
}

// Call it after the action: rows, marks and hint are read from the board as it then stands. Marked
// cells, hint and events are written as empty arrays when there are none, so the keys stay the
// same for each case.
std::string report(bool result, const Board& board, const BoardEventRecorder& recorder, size_t randomsUsed)
{
    rapidjson::StringBuffer out;
    Writer w(out);
    w.StartObject();
    w.Key("result");
    w.Bool(result);
    w.Key("rows");
    w.StartArray();
    for (const std::string& row : BoardText::format(board))
        w.String(row.c_str());
    w.EndArray();
    w.Key("marked");
    w.StartArray();
    // Cells are stored row after row, so the flat index splits into column and row: with 8
    // columns, index 19 gives [3, 2].
    for (int i = 0; i < static_cast<int>(board.cells().size()); ++i)
        if (board.cells()[static_cast<size_t>(i)].marked)
            writeCell(w, i % board.cols(), i / board.cols());
    w.EndArray();
    w.Key("hint");
    w.StartArray();
    for (int i : board.hint())
        writeCell(w, i % board.cols(), i / board.cols());
    w.EndArray();
    w.Key("events");
    w.StartArray();
    for (const BoardEvent& e : recorder.events())
        if (isReported(e.type))
            writeEvent(w, e);
    w.EndArray();
    w.Key("randoms_used");
    w.Uint64(randomsUsed);
    w.EndObject();
    // The text is copied into the returned string before the buffer that owns it goes away.
    return out.GetString();
}

// The return value is the action's own answer, so false with an empty error is a valid outcome,
// such as a hint search that finds nothing. Fire is the one action that sets error, and it does so
// before changing the board.
bool runAction(const BoardCase& c, Board& board, std::string& error)
{
    switch (c.action) {
    case Action::Scan:
        return board.check();
    case Action::Hint:
        return board.findHint();
    case Action::Refill: {
        // settleColumn needs somewhere to put the falls, but they are not reported; the refilled
        // rows are read from the board itself.
        std::vector<CellFall> falls;
        for (int col = 0; col < board.cols(); ++col)
            board.settleColumn(col, falls);
        return true;
    }
    case Action::FireAll:
        return board.fireAllCombos();
    case Action::Fire: {
        // A null cell means the position is off the board, so this test has to come before the
        // combo is read.
        const BoardCell* cell = board.at(c.fireCol, c.fireRow);
        if (!cell) {
            error = "fire: (" + std::to_string(c.fireCol) + ", " + std::to_string(c.fireRow) + ") is off the board";
            return false;
        }
        if (cell->combo == COMBO_NONE) {
            error = "fire: (" + std::to_string(c.fireCol) + ", " + std::to_string(c.fireRow) + ") holds no combo tile";
            return false;
        }
        // The combo type comes from the tile, which is why a case names only the position to fire.
        board.fireCombo(c.fireCol, c.fireRow, cell->combo);
        return true;
    }
    }
    return false;
}

}  // namespace

int runBoardCommand(int argc, char** argv)
{
    // Checked before readInput, which would take "--help" for the name of a case file.
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::printf("%s", kUsage);
        return 0;
    }
    std::string text;
    std::string error;
    if (!readInput(argc, argv, text, error))
        return fail(error);
    BoardCase c;
    if (!parseCase(text, c, error))
        return fail(error);

    ze::Log::setQuiet(true);
    auto random = std::make_unique<ze::SequenceRandom>(c.random);
    // The pointer is taken before ownership moves to ze::Random and is used after the run to ask
    // how many fractions were drawn. It stays valid only while this source remains installed.
    ze::SequenceRandom* draws = random.get();
    ze::Random::setSource(std::move(random));

    // Declared before the board, so the listener outlives the board that points to it.
    BoardEventRecorder recorder;
    Board board(8, 9);
    board.setListener(&recorder);
    BoardText::load(board, c.cells);

    // A fire on a cell that holds no combo is bad input, checked before anything runs.
    const bool result = runAction(c, board, error);
    // Logging comes back before the checks below, so each way out from here leaves it on.
    ze::Log::setQuiet(false);
    if (!error.empty())
        return fail(error);
    // With too few fractions the outcome would no longer follow from the case, so no report is
    // printed.
    if (draws->exhausted()) {
        std::fprintf(stderr, "random sequence exhausted\n");
        return kExitRandomExhausted;
    }
    std::printf("%s\n", report(result, board, recorder, draws->used()).c_str());
    return 0;
}
